// Reading and writing the largest data file there can be: 500 records with
// every field at its longest, on the test machine's disk.
#include <benchmark/benchmark.h>

#include "datafile/data_file.h"
#include "platform/virtual/virtual_machine.h"

namespace {

constexpr const char* kFile = "B:\\FULL";

RecordTable FullTable() {
  RecordTable t;
  t.SetCount(RecordTable::kCapacity);
  for (int k = 1; k <= RecordTable::kCapacity; ++k) {
    for (int i = 1; i <= AddressRecord::kFieldCount; ++i) {
      t.At(k).Field(i) = std::string(FieldMaxLength(i), static_cast<char>('A' + (k + i) % 26));
    }
  }
  return t;
}

void BM_ReadFullDataFile(benchmark::State& state) {
  VirtualMachine vm;
  WriteDataFile(vm.machine.disk, kFile, FullTable());
  RecordTable table;
  for (auto _ : state) {
    ReadDataFile(vm.machine.disk, kFile, table);
    benchmark::DoNotOptimize(table.At(RecordTable::kCapacity).company.data());
  }
}
BENCHMARK(BM_ReadFullDataFile)->Unit(benchmark::kMillisecond);

// Includes what every save pays for safety: the temporary file, its sync to
// the disk and the rename over the old file.
void BM_WriteFullDataFile(benchmark::State& state) {
  VirtualMachine vm;
  const RecordTable table = FullTable();
  for (auto _ : state) WriteDataFile(vm.machine.disk, kFile, table);
}
BENCHMARK(BM_WriteFullDataFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
