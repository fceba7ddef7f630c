// Screens are text files so that a person can draw and review them; the
// cost of parsing is paid once per screen and program run.
#include "screenmgr/screen_library.h"

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "platform/screen/cp437.h"
#include "screenmgr/embedded_screens.h"

namespace {

// The views point into the source, which must outlive them. A final newline yields one more, empty
// line: "a\nb\n" gives "a", "b" and "". The carriage return of a CRLF ending is dropped, or an
// attribute row would count 81 letters.
std::vector<std::string_view> SplitLines(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (start <= s.size()) {
    std::size_t end = s.find('\n', start);
    if (end == std::string_view::npos) end = s.size();
    std::string_view line = s.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.push_back(line);
    if (end == s.size()) break;
    start = end + 1;
  }
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Takes the zero-based index and reports it counted from one, as an editor shows it.
[[noreturn]] void Fail(std::size_t line, const std::string& why) {
  throw std::runtime_error("line " + std::to_string(line + 1) + ": " + why);
}

// "screen "NAME"" -> NAME, blanks inside the quotes kept.
std::string QuotedName(std::string_view rest, std::size_t line) {
  rest = Trim(rest);
  if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') Fail(line, "screen name must be quoted");
  return std::string(rest.substr(1, rest.size() - 2));
}

struct Colours {
  std::uint8_t fg;
  std::uint8_t bg;
};

// "a = 15 on 1"
std::pair<char, Colours> Legend(std::string_view rest, std::size_t line) {
  // For "a = 15 on 1" the letter is taken first, then the equals sign is checked and dropped, and
  // the rest is split at " on " into 15 and 1.
  rest = Trim(rest);
  if (rest.size() < 3) Fail(line, "legend needs a letter and colours");
  char letter = rest[0];
  rest = Trim(rest.substr(1));
  if (rest.empty() || rest[0] != '=') Fail(line, "legend needs '='");
  rest = Trim(rest.substr(1));
  int fg = -1, bg = -1;
  std::size_t on = rest.find(" on ");
  try {
    // This failure is a runtime_error, so the handler below, which catches the logic_error kinds
    // thrown by stoi, lets it through with its own message.
    if (on == std::string_view::npos) Fail(line, "legend needs 'FG on BG'");
    fg = std::stoi(std::string(Trim(rest.substr(0, on))));
    bg = std::stoi(std::string(Trim(rest.substr(on + 4))));
  } catch (const std::logic_error&) {
    Fail(line, "legend colours must be numbers");
  }
  if (fg < 0 || fg > 31 || bg < 0 || bg > 15) Fail(line, "legend colours out of range");
  return {letter, Colours{static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)}};
}

}  // namespace

// The order is fixed: header lines, "text", 25 rows of characters, "attr", 25 rows of colour
// letters. Any breach throws, so a caller never gets a half-filled screen.
ScreenImage ParseScreenSource(std::string_view source) {
  ScreenImage img;
  auto lines = SplitLines(source);
  // By letter: looked up for every cell, at every program start.
  std::array<std::optional<Colours>, 256> legend{};
  bool named = false;
  std::size_t i = 0;
  for (; i < lines.size(); ++i) {
    std::string_view l = lines[i];
    std::string_view t = Trim(l);
    if (t.empty() || t[0] == '#') continue;
    if (t.substr(0, 7) == "screen ") {
      img.name = QuotedName(t.substr(7), i);
      named = true;
    } else if (t.substr(0, 7) == "legend ") {
      auto [letter, colours] = Legend(t.substr(7), i);
      // The cast keeps letters above 127 from becoming a negative index. A letter defined twice
      // takes the later colours.
      legend[static_cast<unsigned char>(letter)] = colours;
    } else if (t == "text") {
      ++i;
      break;
    } else {
      Fail(i, "unknown header line");
    }
  }
  if (!named) throw std::runtime_error("no screen name");
  // If the header ran out without a "text" line, the index stands at the end and this check fails
  // too.
  if (i + kScreenRows > lines.size()) Fail(i, "needs 25 text rows");
  for (int r = 0; r < kScreenRows; ++r, ++i) {
    auto row = Utf8ToCp437(lines[i]);
    if (!row) Fail(i, "text row holds a character that is not in the PC character set");
    // Measured after conversion, since one drawn character can take several bytes in UTF-8.
    // Shorter rows are filled with blanks, so trailing blanks may be left out of the file.
    if (row->size() > static_cast<std::size_t>(kScreenCols)) Fail(i, "text row longer than 80");
    row->resize(kScreenCols, ' ');
    for (int c = 0; c < kScreenCols; ++c) img.cells[r * kScreenCols + c].ch = static_cast<std::uint8_t>((*row)[c]);
  }
  while (i < lines.size() && Trim(lines[i]).empty()) ++i;
  if (i >= lines.size() || Trim(lines[i]) != "attr") Fail(i, "expected 'attr'");
  ++i;
  if (i + kScreenRows > lines.size()) Fail(i, "needs 25 attribute rows");
  for (int r = 0; r < kScreenRows; ++r, ++i) {
    std::string_view row = lines[i];
    // Colour rows are not padded: a cell without a letter would have no colours.
    if (row.size() != static_cast<std::size_t>(kScreenCols)) Fail(i, "attribute row must be 80 letters");
    for (int c = 0; c < kScreenCols; ++c) {
      const auto& colours = legend[static_cast<unsigned char>(row[c])];
      if (!colours) Fail(i, std::string("attribute letter without legend: ") + row[c]);
      img.cells[r * kScreenCols + c].fg = colours->fg;
      img.cells[r * kScreenCols + c].bg = colours->bg;
    }
  }
  return img;
}

namespace {

// The mutex guards all the fields. Parsed entries are never erased or replaced, and map nodes
// don't move, so pointers to the screens stay valid after the lock is released.
struct Cache {
  std::mutex mutex;
  // library -> name -> parsed screen (nullopt once a source failed to parse)
  std::map<std::pair<std::string, std::string>, std::optional<ScreenImage>> parsed;
  bool indexed = false;
  std::map<std::pair<std::string, std::string>, const EmbeddedScreen*> index;
};

Cache& TheCache() {
  static Cache c;
  return c;
}

// The name line of a source, found without splitting the whole screen:
// every program start indexes every screen.
std::optional<std::string> NameOf(std::string_view source) {
  std::size_t start = 0;
  while (start < source.size()) {
    std::size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    std::string_view line = source.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto t = Trim(line);
    if (t.substr(0, 7) == "screen ") {
      // The line number given here is of no use, because the message is dropped and a badly quoted
      // name counts as no name.
      try {
        return QuotedName(t.substr(7), 0);
      } catch (const std::runtime_error&) {
        return std::nullopt;
      }
    }
    // Stops before the drawing, where a row beginning with "screen " would be taken for the name.
    if (t == "text") break;
    start = end + 1;
  }
  return std::nullopt;
}

// Changes only a to z, whatever the locale, so lookups ignore case.
std::string Upper(std::string_view s) {
  std::string out(s);
  for (auto& ch : out)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
  return out;
}

// The caller must hold the cache's lock. Sources without a name are left out; where two share a
// library and name, the later one wins.
void BuildIndex(Cache& c) {
  if (c.indexed) return;
  for (std::size_t i = 0; i < kEmbeddedScreenCount; ++i) {
    const auto& e = kEmbeddedScreens[i];
    if (auto n = NameOf(e.source)) c.index[{Upper(e.library), Upper(*n)}] = &e;
  }
  c.indexed = true;
}

}  // namespace

// Null means either that no such screen exists or that its source failed to parse. Parsing happens
// under the lock, so two threads can't parse the same screen twice.
const ScreenImage* FindScreen(std::string_view library, std::string_view name) {
  auto& c = TheCache();
  std::lock_guard lock(c.mutex);
  BuildIndex(c);
  std::pair<std::string, std::string> key{Upper(library), Upper(name)};
  auto done = c.parsed.find(key);
  if (done != c.parsed.end()) return done->second ? &*done->second : nullptr;
  auto it = c.index.find(key);
  std::optional<ScreenImage> img;
  if (it != c.index.end()) {
    try {
      img = ParseScreenSource(it->second->source);
    } catch (const std::runtime_error&) {
      img.reset();
    }
  }
  // Misses and failures are stored as an empty entry as well, so asking again costs one lookup and
  // no second parse.
  auto& slot = c.parsed[key];
  slot = std::move(img);
  return slot ? &*slot : nullptr;
}

// Works from the constant table alone and takes no lock. Names keep their written case, and a
// source without a readable name is still listed, with an empty one.
std::vector<ScreenEntry> AllScreens() {
  std::vector<ScreenEntry> out;
  for (std::size_t i = 0; i < kEmbeddedScreenCount; ++i) {
    const auto& e = kEmbeddedScreens[i];
    out.push_back({e.library, NameOf(e.source).value_or(""), e.file});
  }
  return out;
}
