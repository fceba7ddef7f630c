// The record is read forgivingly, because other tools may have written it,
// and written in exactly one form.
#include "common/config_record.h"

#include "platform/dos_error.h"

namespace {

// One value from `s` starting at `pos`; `pos` ends after the separator.
std::string Value(std::string_view s, std::size_t& pos) {
  while (pos < s.size() && s[pos] == ' ') ++pos;
  std::string out;
  if (pos < s.size() && s[pos] == '"') {
    const std::size_t close = s.find('"', pos + 1);
    const std::size_t end = close == std::string_view::npos ? s.size() : close;
    out = std::string(s.substr(pos + 1, end - pos - 1));
    pos = end == s.size() ? end : end + 1;
    // Whatever stands between the closing quote and the comma is dropped.
    const std::size_t comma = s.find(',', pos);
    pos = comma == std::string_view::npos ? s.size() : comma + 1;
    return out;
  }
  const std::size_t comma = s.find(',', pos);
  const std::size_t end = comma == std::string_view::npos ? s.size() : comma;
  out = std::string(s.substr(pos, end - pos));
  pos = comma == std::string_view::npos ? s.size() : comma + 1;
  return out;
}

}  // namespace

ConfigValues ParseConfigLine(std::string_view line) {
  ConfigValues v;
  std::size_t pos = 0;
  if (line.empty()) return v;
  v.drive = Value(line, pos);
  v.hasDrive = true;
  // A line that ends before any comma has no path value.
  if (pos >= line.size() && line.find(',') == std::string_view::npos) return v;
  v.path = Value(line, pos);
  v.hasPath = true;
  return v;
}

ConfigRead ReadConfigRecord(Disk& disk, std::string& drive, std::string& path) {
  path.clear();
  std::string line;
  try {
    InFile f = disk.OpenRead(kConfigFile, kMaxConfigBytes);
    if (f.AtEnd()) return ConfigRead::kRead;
    line = f.ReadLine();
  } catch (const DosError& e) {
    return e.code == dos::kFileNotFound ? ConfigRead::kMissing : ConfigRead::kUnreadable;
  }
  const ConfigValues v = ParseConfigLine(line);
  if (v.hasDrive && v.drive.size() == 1) drive = v.drive;
  if (v.hasPath) path = v.path;
  return ConfigRead::kRead;
}

void WriteConfigRecord(Disk& disk, const std::string& drive, const std::string& path) {
  OutFile f = disk.OpenWrite(kConfigFile);
  f.Write("\"" + drive + "\",\"" + path + "\"\r\n");
  f.Close();
}
