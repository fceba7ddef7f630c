// Opening per write keeps nothing open across a hand-over or a failure.
#include "platform/printer.h"

#include <cstdio>
#include <string>

#include "platform/dos_error.h"

void Printer::Write(std::string_view bytes) {
  faults_.Check(DeviceOp::kPrint);
  std::FILE* f = std::fopen(file_.c_str(), "ab");
  if (!f) throw DosError(27);
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const bool closed = std::fclose(f) == 0;
  if (!ok || !closed) throw DosError(27);
}
