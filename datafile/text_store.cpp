// The free-memory figure is worked out from what is held rather than kept as
// a running total, so that no path through a program can let it drift, and
// text no longer in use is never counted: it is reclaimed before each reading.
#include "datafile/text_store.h"

#include <algorithm>

namespace text_store {

long Cost(const AddressRecord& record) {
  long bytes = 0;
  for (int position = 1; position <= AddressRecord::kFieldCount; ++position) bytes += Cost(record.Field(position));
  return bytes;
}

long Cost(const RecordTable& table) {
  long bytes = 0;
  for (int n = 1; n <= table.Count(); ++n) bytes += Cost(table.At(n));
  return bytes;
}

long ListRoom(const std::string& fileName) {
  int longestCriterion = 0;
  for (int position = 1; position <= AddressRecord::kFieldCount; ++position)
    longestCriterion = std::max(longestCriterion, FieldMaxLength(position));
  return kSize - Cost(fileName) - kDescriptorBytes - longestCriterion;
}

}  // namespace text_store
