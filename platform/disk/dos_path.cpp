// DOS name rules in one place, so that lookup, creation and listings agree
// on which names exist: a host name that fails them is invisible to DOS.
#include "platform/disk/dos_path.h"

#include <array>

#include "platform/dos_error.h"

namespace {

// The dot is absent because NormalizeDosName splits on it first. The slash is refused along with
// the backslash, so an accepted name can only ever be one host level.
constexpr std::string_view kRefused = "\"*?<>|+=;,[]/\\: ";

// Takes an unsigned char so that bytes from 0x80 up count as large values and pass; as negative
// chars they would fall under the 0x20 test.
bool Refused(unsigned char c, bool wildcards) {
  if (c < 0x20 || c == 0x7F) return true;
  if (wildcards && (c == '*' || c == '?')) return false;
  return kRefused.find(static_cast<char>(c)) != std::string_view::npos;
}

// Names DOS keeps for its devices, with any extension: opening one reaches
// the device (PRN prints, CON waits for the keyboard), never a file, so a
// file can never have such a name.
bool DeviceName(std::string_view upperBase) {
  // Compared with the base alone, already upper-cased by the caller, so "prn.txt" is refused just
  // as "PRN" is.
  static constexpr std::string_view kDevices[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1",  "COM2", "COM3",
                                                  "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};
  for (std::string_view d : kDevices)
    if (upperBase == d) return true;
  return false;
}

// The 11 characters of the 8+3 fields, blank-padded, with "*" expanded.
std::array<char, 11> Fields(std::string_view upperName) {
  std::array<char, 11> out;
  out.fill(' ');
  const auto dot = upperName.find('.');
  const std::string_view base = upperName.substr(0, dot);
  const std::string_view ext = dot == std::string_view::npos ? std::string_view{} : upperName.substr(dot + 1);
  auto fill = [&out](std::string_view part, std::size_t at, std::size_t width) {
    for (std::size_t i = 0; i < part.size() && i < width; ++i) {
      if (part[i] == '*') {
        for (std::size_t j = i; j < width; ++j) out[at + j] = '?';
        return;
      }
      out[at + i] = part[i];
    }
  };
  fill(base, 0, 8);
  fill(ext, 8, 3);
  return out;
}

}  // namespace

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::optional<std::string> NormalizeDosName(std::string_view name, bool wildcards) {
  const auto dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  std::string_view ext;
  if (dot != std::string_view::npos) {
    ext = name.substr(dot + 1);
    if (ext.find('.') != std::string_view::npos) return std::nullopt;
  }
  // An empty base refuses ".MSG", and also "." and "..", whose text before the first dot is empty.
  if (base.empty() || base.size() > 8 || ext.size() > 3) return std::nullopt;
  for (char c : name) {
    if (c != '.' && Refused(static_cast<unsigned char>(c), wildcards)) return std::nullopt;
  }
  std::string out = UpperAscii(base);
  // A pattern may spell a device name, but it finds nothing: the names it is compared with are
  // normalized without wildcards and refused here.
  if (!wildcards && DeviceName(out)) return std::nullopt;
  // A trailing dot leaves no extension and is dropped, so "LIST1." equals "LIST1" and the pattern
  // "*." becomes "*".
  if (!ext.empty()) out += "." + UpperAscii(ext);
  return out;
}

DosPath ParseDosPath(std::string_view path, DosPathKind kind) {
  DosPath out;
  if (path.size() >= 2 && path[1] == ':') {
    const char d = path[0];
    if (d >= 'a' && d <= 'z') {
      out.drive = static_cast<char>(d - 'a' + 'A');
    } else if (d >= 'A' && d <= 'Z') {
      out.drive = d;
    } else {
      throw DosError(dos::kDriveNotReady);
    }
    path.remove_prefix(2);
  }
  // The current directory of every drive is its root, so "B:X" and "B:\X"
  // name the same file.
  if (!path.empty() && path.front() == '\\') path.remove_prefix(1);

  // A trailing backslash yields an empty last level: "MAIL\" splits into "MAIL" and "", which a
  // pattern reads as "*.*" and a file path refuses.
  std::vector<std::string_view> levels;
  if (!path.empty()) {
    std::size_t start = 0;
    while (true) {
      const auto sep = path.find('\\', start);
      levels.push_back(
          path.substr(start, sep == std::string_view::npos ? std::string_view::npos : sep - start));
      if (sep == std::string_view::npos) break;
      start = sep + 1;
    }
  }

  for (std::size_t i = 0; i < levels.size(); ++i) {
    const std::string_view level = levels[i];
    const bool last = i + 1 == levels.size();
    if (last && kind == DosPathKind::kPattern) {
      if (level.empty()) {
        out.parts.push_back("*.*");
        continue;
      }
      auto pattern = NormalizeDosName(level, true);
      if (!pattern) throw DosError(dos::kBadFileName);
      out.parts.push_back(*pattern);
      continue;
    }
    // Dots are applied only above the last level; a last part of ".." falls through to the name
    // check and fails there.
    if (!last && (level == "." || level == "..")) {
      if (level == "..") {
        // "A\..\B" reduces to "B", while "..\B" has nothing to pop and fails, so the parts cannot
        // climb above the root.
        if (out.parts.empty()) throw DosError(dos::kBadFileName);
        out.parts.pop_back();
      }
      continue;
    }
    auto name = NormalizeDosName(level);
    if (!name) throw DosError(dos::kBadFileName);
    out.parts.push_back(*name);
  }
  // Covers "B:" and "B:\". Together with the next check it guarantees at least one part, which
  // callers rely on when they take parts.back().
  if (kind == DosPathKind::kPattern && levels.empty()) out.parts.push_back("*.*");
  if (kind == DosPathKind::kFile && out.parts.empty()) throw DosError(dos::kBadFileName);
  return out;
}

bool DosMatch(std::string_view pattern, std::string_view name) {
  const auto p = NormalizeDosName(pattern, true);
  const auto n = NormalizeDosName(name);
  if (!p || !n) return false;
  const auto pf = Fields(*p);
  const auto nf = Fields(*n);
  for (std::size_t i = 0; i < pf.size(); ++i) {
    // A "?" also accepts the blank padding: "LIST?" matches "LIST" and "LIST1", but not "LIST12",
    // whose "2" meets a blank in the pattern.
    if (pf[i] != '?' && pf[i] != nf[i]) return false;
  }
  return true;
}
