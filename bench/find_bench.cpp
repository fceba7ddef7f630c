// A contained search over the largest list there can be, 500 records with
// every field at its longest, against a plain memchr over the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>

#include "datafile/record_table.h"
#include "find/selection.h"

namespace {

constexpr int kClassCode = 8;  // the longest field: 46 characters

// Field texts of varied letters, so that the criterion's first letter turns
// up in every record and each one is compared in earnest.
RecordTable FullTable() {
  RecordTable t;
  t.SetCount(RecordTable::kCapacity);
  for (int k = 1; k <= RecordTable::kCapacity; ++k) {
    for (int i = 1; i <= AddressRecord::kFieldCount; ++i) {
      std::string text(static_cast<std::size_t>(FieldMaxLength(i)), ' ');
      for (std::size_t c = 0; c < text.size(); ++c) text[c] = static_cast<char>('A' + (k + i + c) % 26);
      t.At(k).Field(i) = text;
    }
  }
  return t;
}

// A criterion found in no record: the whole list is searched.
void BM_ContainedSearchOfTheClassCode(benchmark::State& state) {
  const RecordTable table = FullTable();
  const Selection selection = Selection::Field(kClassCode, "ABD", SearchMode::kOn);
  for (auto _ : state) {
    int found = 0;
    for (int k = selection.Next(table, 0); k != 0; k = selection.Next(table, k)) ++found;
    benchmark::DoNotOptimize(found);
  }
  state.SetBytesProcessed(state.iterations() * RecordTable::kCapacity * FieldMaxLength(kClassCode));
}
BENCHMARK(BM_ContainedSearchOfTheClassCode)->Unit(benchmark::kMicrosecond);

// The floor: one memchr for a byte that is in no record, over the same 500
// class codes.
void BM_MemchrOverTheSameBytes(benchmark::State& state) {
  const RecordTable table = FullTable();
  for (auto _ : state) {
    int found = 0;
    for (int k = 1; k <= table.Count(); ++k) {
      const std::string& text = table.At(k).classCode;
      found += std::memchr(text.data(), '#', text.size()) != nullptr;
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetBytesProcessed(state.iterations() * RecordTable::kCapacity * FieldMaxLength(kClassCode));
}
BENCHMARK(BM_MemchrOverTheSameBytes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
