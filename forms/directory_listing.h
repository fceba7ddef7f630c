// The brief directory listing the programs show before asking for a name:
// DOS names in columns, directories marked, the free space last.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "recovery/recovery.h"
#include "platform/disk/disk.h"
#include "screenmgr/console.h"

// One entry in 18 columns: "LIST1   .   " style name, then "<DIR>" for a
// directory, then a blank.
std::string ListingEntry(const DirEntry& entry);

// The rows of a listing, `perRow` entries to a row, and the free-space row.
std::vector<std::string> ListingRows(const std::vector<DirEntry>& entries, std::uint64_t freeBytes,
                                     std::size_t perRow);

// KVENTRY's and KVFIND's listing before a data file is named: the names
// without an extension in `directory` ("B:\MAIL\"), four to a line from
// the cursor on, then the free space. Reading the disk is step `step` under
// the active handler.
void ShowDataFiles(Console& console, Recovery& recovery, Disk& disk, const std::string& directory, int step);
