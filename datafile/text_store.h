// The memory that holds a program's texts, records included, and the cost
// of each text in it: the free-memory figure KVENTRY and KVFIND show.
#pragma once

#include <string>

#include "datafile/address_record.h"
#include "datafile/record_table.h"

namespace text_store {

// Modelled as a string space: every text takes a 4-byte descriptor and its
// characters, and an empty field still has its descriptor. A record at the
// form's longest lengths (215 characters) costs 255 bytes.
inline constexpr long kDescriptorBytes = 4;

// KVENTRY: 96 KiB holds 500 records of about 100 characters (140 bytes
// each) with room to spare, while records near their longest reach the
// capacity limit at about record 360.
inline constexpr long kEntrySize = 98'304;
// KVFIND must take any list it can be given: 500 records at their longest
// (127,500 bytes) still leave more than the 5000 the correction form keeps
// back, so only records longer than the form allows bring memory short.
inline constexpr long kFindSize = 139'264;

inline long Cost(const std::string& text) { return kDescriptorBytes + static_cast<long>(text.size()); }
long Cost(const AddressRecord& record);
// Records 1 to N. Records beyond N are never shown or written again, so
// they take no room.
long Cost(const RecordTable& table);

}  // namespace text_store
