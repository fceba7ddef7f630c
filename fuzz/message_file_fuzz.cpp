// A message file read the way KVNOTES reads it, from any bytes: the count
// as a number, then the 42 lines; it fails only with a failure code, and no
// line it takes holds a line end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "platform/disk.h"
#include "platform/dos_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InFile file(std::string(reinterpret_cast<const char*>(data), size), nullptr, "B:\\FUZZ.MSG");
  try {
    file.ReadNumber();
    for (int i = 0; i < 42; ++i) {
      const std::string line = file.ReadLine();
      KV_FUZZ_CHECK(line.find('\n') == std::string::npos);
    }
  } catch (const DosError&) {
  }
  return 0;
}
