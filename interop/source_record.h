// A record as an import file gives it, before it is made fit for a data
// file: ten UTF-8 texts in file order, and where it came from.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "datafile/address_record.h"

struct SourceRecord {
  std::string origin;  // "line 4", "card 2, line 17"
  std::array<std::string, AddressRecord::kFieldCount> fields;  // by file position - 1
  std::vector<std::string> notes;  // what the reader did beyond the text
};

// What a reader made of a whole file: its records, and notes on the file
// itself (columns not used, cards left out).
struct SourceFile {
  std::vector<SourceRecord> records;
  std::vector<std::string> notes;
};
