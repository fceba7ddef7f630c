// Header files are lines of unquoted fields. The reader takes what these
// writers produce byte for byte and anything else without letting a value
// grow past its field, carry a line end or a separator.
#include "head/header_file.h"

#include "format/number_format.h"
#include "platform/dos_error.h"

namespace header_file {
namespace {

constexpr std::array<int, kHeaderFields> kHeaderWidths = {kReturnWidth, kReturnWidth, kReturnWidth, kReturnWidth,
                                                          kReturnWidth, kReturnWidth, kPermitWidth, kPermitWidth,
                                                          kPermitWidth, kPermitWidth};
constexpr std::array<int, kReplyLines> kReplyWidths = {kReplyWidth, kReplyWidth, kReplyWidth,
                                                       kReplyWidth, kReplyWidth, kReplyWidth};

constexpr std::string_view kLineEnd = "\r\n";

bool IsNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The next field of `line` from `pos`, which ends past its comma.
std::string_view NextField(std::string_view line, std::size_t& pos) {
  std::size_t p = pos;
  while (p < line.size() && line[p] == ' ') ++p;
  if (p < line.size() && line[p] == '"') {
    const std::size_t start = ++p;
    while (p < line.size() && line[p] != '"') ++p;
    const std::string_view quoted = line.substr(start, p - start);
    // Whatever stands between the closing quote and the comma is not part
    // of the field.
    while (p < line.size() && line[p] != ',') ++p;
    pos = p < line.size() ? p + 1 : p;
    return quoted;
  }
  const std::size_t start = pos;
  while (p < line.size() && line[p] != ',') ++p;
  pos = p < line.size() ? p + 1 : p;
  return line.substr(start, p - start);
}

}  // namespace

std::span<const int> HeaderWidths() { return kHeaderWidths; }
std::span<const int> ReplyWidths() { return kReplyWidths; }

std::string Cleaned(std::string_view field, int width) {
  std::string out;
  const std::size_t limit = width > 0 ? static_cast<std::size_t>(width) : 0;
  for (const char c : field) {
    if (out.size() == limit) break;
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || c == '"' || c == ',') continue;
    // The editors refuse a period as the first character.
    if (c == '.' && out.empty()) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::size_t MaxHeaderFileBytes() {
  auto longest = [](std::span<const int> widths) {
    std::size_t size = widths.size() - 1 + kLineEnd.size();
    for (const int w : widths) size += static_cast<std::size_t>(w) + 2;
    return size;
  };
  return CountLine().size() + longest(HeaderWidths()) + longest(ReplyWidths());
}

InFile OpenHeaderFile(Disk& disk, std::string_view fullName) { return disk.OpenRead(fullName, MaxHeaderFileBytes()); }

std::string CountLine() { return NumberItem(1) + std::string(kLineEnd); }

std::string FieldsLine(std::span<const std::string> values, std::span<const int> widths) {
  std::string line;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    if (i > 0) line += ',';
    if (i < values.size()) line += Cleaned(values[i], widths[i]);
  }
  return line + std::string(kLineEnd);
}

void ReadCountLine(InFile& in) {
  const std::size_t start = in.Offset();
  // The count is read as a number and never used: a header file always
  // holds one header.
  if (!IsNumber(in.ReadLine())) {
    in.SeekTo(start);
    throw DosError(dos::kTypeMismatch);
  }
}

void ReadFieldsLine(InFile& in, std::span<const int> widths, std::span<std::string> values) {
  const std::string line = in.ReadLine();
  std::size_t pos = 0;
  for (std::size_t i = 0; i < widths.size() && i < values.size(); ++i) {
    values[i] = pos < line.size() ? Cleaned(NextField(line, pos), widths[i]) : std::string();
  }
}

Contents Read(std::string_view bytes) {
  Contents c;
  InFile in{std::string(bytes), nullptr, {}};
  const std::span<std::string> all(c.values);
  try {
    ReadCountLine(in);
    ReadFieldsLine(in, HeaderWidths(), all.first(kHeaderFields));
    c.valuesRead = kHeaderFields;
    ReadFieldsLine(in, ReplyWidths(), all.subspan(kHeaderFields));
    c.valuesRead = kAllFields;
  } catch (const DosError& e) {
    c.failure = e.code;
  }
  return c;
}

}  // namespace header_file
