// Commands are recognised in the stream as the resident manager did it:
// "~X:" opens a command and the next "/" closes it. Anything that does not
// make sense is dropped, never shown and never fatal.
#include "screenmgr/screen_manager.h"

#include <charconv>
#include <optional>
#include <vector>

#include "screenmgr/screen_library.h"

namespace {

constexpr std::string_view kIntro = "~X:";
// A command longer than this is garbage in the stream, not a command.
constexpr std::size_t kLongestCommand = 80;

// Reads an integer off the front of `s` and consumes it; on failure `s` stays as it was. A leading
// minus is accepted, so "-3" reads as -3 and is left to OnScreen to refuse, while a leading space
// or an overflowing number gives nothing.
std::optional<int> Number(std::string_view& s) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p == s.data()) return std::nullopt;
  s.remove_prefix(static_cast<std::size_t>(p - s.data()));
  return v;
}

bool Eat(std::string_view& s, char c) {
  if (s.empty() || s.front() != c) return false;
  s.remove_prefix(1);
  return true;
}

// "(r,c)"
std::optional<std::pair<int, int>> Point(std::string_view& s) {
  if (!Eat(s, '(')) return std::nullopt;
  auto r = Number(s);
  if (!r || !Eat(s, ',')) return std::nullopt;
  auto c = Number(s);
  if (!c || !Eat(s, ')')) return std::nullopt;
  return std::pair{*r, *c};
}

bool OnScreen(std::pair<int, int> p) {
  return p.first >= 1 && p.first <= kScreenRows && p.second >= 1 && p.second <= kScreenCols;
}

}  // namespace

// `pending_` and `inCommand_` outlive the call, so a command may arrive split over several calls.
// A trailing "~X" is likewise held back, undisplayed, until the next character decides what it is.
void ScreenManager::Feed(std::string_view text) {
  std::string plain;
  auto flushPlain = [&] {
    if (!plain.empty()) m_.display.Write(plain);
    plain.clear();
  };
  for (char c : text) {
    if (inCommand_) {
      if (c == '/') {
        inCommand_ = false;
        // Text that came before the command must be on the display first, because Execute may save
        // the display's cells or draw over them.
        flushPlain();
        Execute(pending_.substr(kIntro.size()));
        pending_.clear();
      } else {
        pending_ += c;
        // The length counts the "~X:" too, which leaves 77 characters for the body. The 81st
        // character drops all that was gathered, itself included, and what follows is ordinary
        // text again.
        if (pending_.size() > kLongestCommand) {
          inCommand_ = false;
          pending_.clear();
        }
      }
      continue;
    }
    if (!pending_.empty() || c == '~') {
      pending_ += c;
      if (kIntro.substr(0, pending_.size()) != pending_) {
        // Not a command after all: the text is ordinary output, except a
        // "~" that may itself open the command ("~~X:S=...").
        plain += pending_.substr(0, pending_.size() - 1);
        pending_.clear();
        if (c == '~')
          pending_ = "~";
        else
          plain += c;
      } else if (pending_.size() == kIntro.size()) {
        inCommand_ = true;
      }
      continue;
    }
    plain += c;
  }
  flushPlain();
}

void ScreenManager::Execute(std::string_view body) {
  // Logged before any check, so malformed and unknown commands appear in the log as well.
  m_.commandLog.push_back("~X:" + std::string(body) + "/");
  if (body.size() < 2 || body[1] != '=' ) {
    if (body.size() >= 2 && body.substr(0, 2) == "B+" && body.substr(2) == "#1") m_.buffer1 = m_.display.Cells();
    return;
  }
  const char verb = body[0];
  std::string_view arg = body.substr(2);
  switch (verb) {
    case 'L':
      if (!arg.empty()) m_.library = std::string(arg);
      break;
    case 'B':
      if (arg == "#1") m_.buffer1 = m_.display.Cells();
      break;
    case 'S':
      if (arg == "#1") {
        // Before anything was saved in the buffer, this command leaves the display alone.
        if (m_.buffer1) m_.display.SetCells(*m_.buffer1);
      } else {
        Show(arg);
      }
      break;
    default:
      break;
  }
}

void ScreenManager::Show(std::string_view arg) {
  const std::size_t comma = arg.find(',');
  const std::string_view name = arg.substr(0, comma);
  const ScreenImage* img = FindScreen(m_.library, name);
  if (!img) return;
  if (comma == std::string_view::npos) {
    m_.display.SetCells(img->cells);
    return;
  }
  std::string_view rest = arg.substr(comma + 1);
  auto from = Point(rest);
  if (!from || !Eat(rest, ',')) return;
  auto to = Point(rest);
  if (!to || !Eat(rest, ',')) return;
  auto at = Point(rest);
  if (!at || !rest.empty()) return;
  // Both source corners and the target's top left must be on the screen; the rest of the target
  // may run over the edge and is cut off below.
  if (!OnScreen(*from) || !OnScreen(*to) || !OnScreen(*at)) return;
  if (to->first < from->first || to->second < from->second) return;
  CellGrid cells = m_.display.Cells();
  for (int r = from->first; r <= to->first; ++r) {
    // With "(1,1),(6,51),(12,15)" source row 6 lands on row 12 + 5 = 17, and source column 51 on
    // column 15 + 50 = 65.
    const int dr = at->first + (r - from->first);
    if (dr > kScreenRows) break;
    for (int c = from->second; c <= to->second; ++c) {
      const int dc = at->second + (c - from->second);
      if (dc > kScreenCols) break;
      cells[(dr - 1) * kScreenCols + dc - 1] = img->cells[(r - 1) * kScreenCols + c - 1];
    }
  }
  m_.display.SetCells(cells);
}
