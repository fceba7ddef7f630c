// What the suite's values and files may hold, checked from outside: the
// common state as it is handed over, data files, message and header files.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/address_record.h"
#include "platform/resident_state.h"

// Each returns what is wrong, one text a fault; empty when all is well.

// No value holds a control character; address and header lines hold no
// double quote or comma, never begin with a period and keep to their
// widths; message lines keep to theirs; flags are "", "NO" or "YES"; the
// data path holds no double quote, which CONFIG.DRV could not keep.
std::vector<std::string> CommonStateFaults(const std::array<std::string, kCommonValues>& common);

// The file is exactly what a save writes: the count line and that many
// records, every field free of quotes, commas and control characters.
std::vector<std::string> DataFileFaults(std::string_view bytes);
std::vector<std::string> MessageFileFaults(std::string_view bytes);
std::vector<std::string> HeaderFileFaults(std::string_view bytes);

// The records of a data file that reads whole; nothing for one that does not.
std::optional<std::vector<AddressRecord>> DataFileRecords(std::string_view bytes);

// What the editors' saves write from the common state.
std::string MessageFileOf(const std::array<std::string, kCommonValues>& common);
std::string HeaderFileOf(const std::array<std::string, kCommonValues>& common);
// What KVMENU stores as the default drive and path.
std::string ConfigRecordOf(const std::array<std::string, kCommonValues>& common);
