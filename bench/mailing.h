// The mailing the print benchmarks use: a full data file's worth of
// records, every one live, with the names telling them apart.
#pragma once

#include <string>

#include "datafile/record_table.h"

inline RecordTable FullMailing() {
  RecordTable t;
  t.SetCount(RecordTable::kCapacity);
  for (int k = 1; k <= RecordTable::kCapacity; ++k) {
    AddressRecord& r = t.At(k);
    r.firstName = "FIRST" + std::to_string(k);
    r.lastName = "LAST" + std::to_string(k);
    r.address = std::to_string(k) + " MAIN STREET";
    r.city = "SPRINGFIELD";
    r.state = "IL";
    r.zipCode = "62701";
  }
  return t;
}
