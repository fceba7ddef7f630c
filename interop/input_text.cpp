// Exports of spreadsheets on other systems often come in a legacy code
// page; guessing which one would turn names into the wrong letters, so
// anything but UTF-8 is refused with the line where it fails.
#include "interop/input_text.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <filesystem>

#include "interop/kvlist_errors.h"
#include "platform/screen/cp437.h"

std::string ReadInput(const std::string& path, std::istream& in) {
  if (path == "-") return std::string(std::istreambuf_iterator<char>(in), {});
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw RefusedInput(path + ": is a folder");
  std::ifstream file(path, std::ios::binary);
  if (!file) throw RefusedInput(path + ": " + std::strerror(errno));
  std::ostringstream bytes;
  bytes << file.rdbuf();
  if (file.bad()) throw RefusedInput(path + ": cannot be read");
  return std::move(bytes).str();
}

std::string_view WithoutBom(std::string_view text) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
  return text;
}

void RequireUtf8(std::string_view text, std::string_view shownName) {
  if (DecodeUtf8(text)) return;
  int line = 1;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string_view piece = text.substr(start, end == std::string_view::npos ? end : end - start);
    if (!DecodeUtf8(piece)) {
      throw RefusedInput(std::string(shownName) + " line " + std::to_string(line) +
                         ": not UTF-8 text (save the file as UTF-8 and try again)");
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
    ++line;
  }
  throw RefusedInput(std::string(shownName) + ": not UTF-8 text");
}

std::string Printable(std::string_view utf8) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    const auto b = static_cast<unsigned char>(c);
    // C1 controls are two bytes in UTF-8; some terminals act on them.
    const bool c1 = b == 0xC2 && i + 1 < utf8.size() && (static_cast<unsigned char>(utf8[i + 1]) & 0xE0) == 0x80;
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (b < 0x20 || b == 0x7F || c1) {
      const auto code = c1 ? static_cast<unsigned char>(utf8[++i]) : b;
      out += c1 ? "\\u00" : "\\x";
      out += kHex[code >> 4];
      out += kHex[code & 15];
    } else {
      out += c;
    }
  }
  return out;
}
