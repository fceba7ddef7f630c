// Positions are checked here so that a bad record number is a failure with
// a code, as it was on the PC, and never a stray write.
#include "datafile/record_table.h"

#include "platform/dos_error.h"

RecordTable::RecordTable() : records_(kCapacity) {}

void RecordTable::SetCount(int count) {
  if (count < 0 || count > kCapacity) throw DosError(dos::kSubscriptOutOfRange);
  count_ = count;
}

AddressRecord& RecordTable::At(int position) {
  if (position < 1 || position > kCapacity) throw DosError(dos::kSubscriptOutOfRange);
  return records_[static_cast<std::size_t>(position - 1)];
}

const AddressRecord& RecordTable::At(int position) const {
  if (position < 1 || position > kCapacity) throw DosError(dos::kSubscriptOutOfRange);
  return records_[static_cast<std::size_t>(position - 1)];
}
