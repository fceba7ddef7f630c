// CONFIG.DRV read the way KVMENU reads it, from any bytes: the line goes
// through the record's own reader, and what it yields is part of the line
// and never carries a line end into the common state.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/config_record.h"
#include "fuzz/fuzz_check.h"
#include "platform/dos_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InFile file(std::string(reinterpret_cast<const char*>(data), size), nullptr, "CONFIG.DRV");
  if (file.AtEnd()) return 0;
  std::string line;
  try {
    line = file.ReadLine();
  } catch (const DosError&) {
    return 0;
  }
  KV_FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
  const ConfigValues v = ParseConfigLine(line);
  KV_FUZZ_CHECK(v.drive.size() <= line.size() && v.path.size() <= line.size());
  KV_FUZZ_CHECK(line.find(v.drive) != std::string::npos && line.find(v.path) != std::string::npos);
  KV_FUZZ_CHECK(v.hasDrive || !v.hasPath);
  return 0;
}
