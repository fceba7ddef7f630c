// Lines are refused rather than cut: a shortened line would be saved back
// shortened, and the user would not know why.
#include "notes/message_file.h"

#include "format/number_format.h"
#include "platform/dos_error.h"

int MessageLineWidth(int n) { return n == 1 ? 28 : 55; }

std::size_t MaxMessageFileBytes() {
  std::size_t size = NumberItem(1).size() + 2;
  for (int n = 1; n <= kMessageLines; ++n) size += 2 * (static_cast<std::size_t>(MessageLineWidth(n)) + 2);
  return size;
}

InFile OpenMessageFile(Disk& disk, std::string_view fullName) { return disk.OpenRead(fullName, MaxMessageFileBytes()); }

std::string ReadMessageLine(InFile& file, int n) {
  const std::size_t start = file.Offset();
  std::string line = file.ReadLine();
  if (line.size() > static_cast<std::size_t>(MessageLineWidth(n))) {
    file.SeekTo(start);
    throw DosError(dos::kDeviceIoError);
  }
  return line;
}
