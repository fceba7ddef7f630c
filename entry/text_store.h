// The memory that holds the texts of the records and the constants, and the
// free-memory figure KVENTRY shows and stops entry by.
#pragma once

#include <string>

#include "datafile/address_record.h"
#include "datafile/record_table.h"

namespace text_store {

// Modelled as a string space: every text takes a 4-byte descriptor and its
// characters, and an empty field still has its descriptor. 96 KiB holds 500
// records of about 100 characters (140 bytes each) with room to spare, while
// records near their longest (215 characters, 255 bytes) reach the capacity
// limit at about record 360.
inline constexpr long kSize = 98'304;
inline constexpr long kDescriptorBytes = 4;

inline long Cost(const std::string& text) { return kDescriptorBytes + static_cast<long>(text.size()); }
long Cost(const AddressRecord& record);

// Bytes still free while the list's records 1 to N, the constants and the
// record being typed (when there is one) are held. Records beyond N are
// never shown or written again, so they take no room.
long Free(const RecordTable& table, const AddressRecord& constants, const AddressRecord* typing = nullptr);

}  // namespace text_store
