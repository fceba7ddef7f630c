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

// One size for both programs, as they ran in the same memory: 96 KiB holds
// 500 records of about 100 characters (140 bytes each) with room to spare.
// Records near their longest bring KVENTRY to its capacity limit at about
// record 360, so any list it writes leaves KVFIND more than its 5000 in
// reserve; a longer list from elsewhere is too big for KVFIND's memory.
inline constexpr long kSize = 98'304;

inline long Cost(const std::string& text) { return kDescriptorBytes + static_cast<long>(text.size()); }
long Cost(const AddressRecord& record);
// Records 1 to N. Records beyond N are never shown or written again, so
// they take no room.
long Cost(const RecordTable& table);

// The most the records of a list may take for KVFIND to load it when its
// name is typed as `fileName`, whatever it was last asked to search for:
// the store less the name and the longest criterion held beside the list.
// kvlist ends a list where this runs out, so that every list it writes
// opens.
long ListRoom(const std::string& fileName);

}  // namespace text_store
