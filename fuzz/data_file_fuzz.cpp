// The data-file reader on any bytes: it fails only with a failure code, a
// list it takes has room in the table, and a list it takes is written back
// to the bytes that read as the same list.
#include <cstddef>
#include <cstdint>
#include <string>

#include "datafile/data_file.h"
#include "fuzz/fuzz_check.h"
#include "platform/dos_error.h"

namespace {

RecordTable Read(std::string bytes, bool& ok) {
  RecordTable table;
  ok = false;
  try {
    DataFileReader reader(InFile(std::move(bytes), nullptr, "B:\\FUZZ"));
    ReadDataFile(reader, table);
    ok = true;
  } catch (const DosError&) {
  }
  return table;
}

// Text the writer can put between quotes and the reader get back whole.
bool Writable(const std::string& field) { return field.find_first_of("\",\r\n") == std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bool ok = false;
  const RecordTable table = Read(std::string(reinterpret_cast<const char*>(data), size), ok);
  if (!ok) return 0;
  KV_FUZZ_CHECK(table.Count() >= 0 && table.Count() <= RecordTable::kCapacity);
  std::string written = CountLine(table.Count());
  bool writable = true;
  for (int k = 1; k <= table.Count(); ++k) {
    for (int f = 1; f <= AddressRecord::kFieldCount; ++f) {
      // The reader leaves a stray quote out: no field ever holds one.
      KV_FUZZ_CHECK(table.At(k).Field(f).find('"') == std::string::npos);
      writable = writable && Writable(table.At(k).Field(f));
    }
    written += RecordLine(table.At(k));
  }
  if (!writable) return 0;
  bool again = false;
  const RecordTable back = Read(written, again);
  KV_FUZZ_CHECK(again && back.Count() == table.Count());
  for (int k = 1; k <= table.Count(); ++k) KV_FUZZ_CHECK(back.At(k) == table.At(k));
  return 0;
}
