// A message file through KVNOTES's reader, from any bytes: the count, then
// the 42 lines; it fails only with a failure code, and a line it takes
// fits its field and holds no line end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "notes/message_file.h"
#include "platform/dos_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InFile file(std::string(reinterpret_cast<const char*>(data), size), nullptr, "B:\\FUZZ.MSG");
  try {
    file.ReadNumber();
    for (int i = 0; i < 2 * kMessageLines; ++i) {
      const int n = i % kMessageLines + 1;
      const std::string line = ReadMessageLine(file, n);
      KV_FUZZ_CHECK(line.size() <= static_cast<std::size_t>(MessageLineWidth(n)));
      KV_FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
    }
  } catch (const DosError&) {
  }
  return 0;
}
