// The free-memory figure, worked out from what is held rather than kept as a
// running total, so that no path through the program can let it drift.
#include "entry/text_store.h"

namespace text_store {

long Cost(const AddressRecord& record) {
  long bytes = 0;
  for (int position = 1; position <= AddressRecord::kFieldCount; ++position) bytes += Cost(record.Field(position));
  return bytes;
}

long Free(const RecordTable& table, const AddressRecord& constants, const AddressRecord* typing) {
  long used = Cost(constants);
  for (int n = 1; n <= table.Count(); ++n) used += Cost(table.At(n));
  if (typing) used += Cost(*typing);
  return kSize - used;
}

}  // namespace text_store
