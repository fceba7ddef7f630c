// Cards carry far more than a mailing list keeps (mail addresses, photos,
// birthdays); only the properties that feed a field are looked at, and of
// several addresses or phones the preferred one, else the first.
#include "interop/vcard.h"

#include <algorithm>
#include <optional>

#include "format/shown_text.h"
#include "interop/kvlist_errors.h"
#include "platform/screen/cp437.h"
#include "platform/disk/dos_path.h"

namespace {

struct ContentLine {
  int line = 0;
  std::string text;
  bool cut = false;  // longer than a line may be: `text` is its beginning
};

// Physical lines joined where a line starting with a blank or a tab
// continues the one before (line folding), pulled one at a time.
class Unfolder {
 public:
  explicit Unfolder(InputText& text) : text_(text) {}
  bool Next(ContentLine& out) {
    TextLine physical;
    if (!text_.Next(physical)) return false;
    out.line = physical.number;
    out.text = std::move(physical.text);
    out.cut = physical.cut;
    while (text_.Peek(physical) && !physical.text.empty() && (physical.text[0] == ' ' || physical.text[0] == '\t')) {
      text_.Next(physical);
      if (physical.cut) out.cut = true;
      if (out.text.size() + physical.text.size() - 1 > InputText::kLineLimit) out.cut = true;
      if (!out.cut) out.text.append(physical.text, 1);
    }
    return true;
  }

 private:
  InputText& text_;
};

struct Property {
  int line = 0;
  std::string name;                                         // upper case, group dropped
  std::vector<std::pair<std::string, std::string>> params;  // name upper case, value as written
  std::string value;
};

std::optional<Property> ParseProperty(const ContentLine& content) {
  const std::string& s = content.text;
  Property p;
  p.line = content.line;
  std::size_t i = 0;
  while (i < s.size() && s[i] != ';' && s[i] != ':') ++i;
  if (i >= s.size()) return std::nullopt;
  std::string name = UpperAscii(s.substr(0, i));
  if (const auto dot = name.rfind('.'); dot != std::string::npos) name.erase(0, dot + 1);
  p.name = std::move(name);
  while (s[i] == ';') {
    const std::size_t start = ++i;
    bool quoted = false;
    while (i < s.size() && (quoted || (s[i] != ';' && s[i] != ':'))) {
      if (s[i] == '"') quoted = !quoted;
      ++i;
    }
    if (i >= s.size()) return std::nullopt;
    const std::string param = s.substr(start, i - start);
    const auto eq = param.find('=');
    // vCard 2.1 writes bare types ("TEL;HOME;PREF:").
    if (eq == std::string::npos) {
      p.params.emplace_back("TYPE", param);
    } else {
      p.params.emplace_back(UpperAscii(param.substr(0, eq)), param.substr(eq + 1));
    }
  }
  p.value = s.substr(i + 1);
  return p;
}

// Components split at unescaped semicolons, escapes resolved.
std::vector<std::string> Components(std::string_view value) {
  std::vector<std::string> parts(1);
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '\\' && i + 1 < value.size()) {
      const char e = value[++i];
      parts.back() += (e == 'n' || e == 'N') ? '\n' : e;
    } else if (c == ';') {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

std::string Component(const std::vector<std::string>& parts, std::size_t index) {
  return index < parts.size() ? parts[index] : std::string();
}

// PREF=1 (4.0) or TYPE=pref (3.0) ranks first; without either, 101.
int Preference(const Property& p) {
  int best = 101;
  for (const auto& [key, value] : p.params) {
    if (key == "PREF") {
      int n = 0;
      for (char c : value) {
        if (c < '0' || c > '9') break;
        n = std::min(n * 10 + (c - '0'), 100);
      }
      if (n > 0) best = std::min(best, n);
    } else if (key == "TYPE") {
      std::string types = UpperAscii(value);
      types.erase(std::remove(types.begin(), types.end(), '"'), types.end());
      std::size_t start = 0;
      while (start <= types.size()) {
        const std::size_t end = std::min(types.find(',', start), types.size());
        if (types.substr(start, end - start) == "PREF") best = std::min(best, 1);
        start = end + 1;
      }
    }
  }
  return best;
}

class Card {
 public:
  Card(int number, int line) : number_(number), line_(line) {}

  // The reason to refuse the file when a property that feeds a field is
  // encoded (quoted-printable or base64, as vCard 2.1 writes): the codes
  // would end up in the list as text. Empty when the property is taken.
  std::string Add(Property p) {
    if (p.name == "VERSION") version_ = p.value;
    for (auto& [name, kept] : kept_) {
      if (p.name != name) continue;
      for (const auto& [key, value] : p.params) {
        if (key == "ENCODING" && UpperAscii(value) != "8BIT") return name + " is encoded as " + ShownText(value);
        if (key == "TYPE" && (UpperAscii(value) == "QUOTED-PRINTABLE" || UpperAscii(value) == "BASE64")) {
          return name + " is encoded as " + ShownText(value);
        }
      }
      const bool ranked = name == "ADR" || name == "TEL";
      if (!kept || (ranked && Preference(p) < Preference(*kept))) kept = std::move(p);
      return "";
    }
    return "";
  }

  const std::string& Version() const { return version_; }
  int Line() const { return line_; }

  SourceRecord Record() const {
    SourceRecord r;
    r.origin = "card " + std::to_string(number_) + ", line " + std::to_string(line_);
    auto& f = r.fields;
    const auto n = Parts("N");
    f[0] = Component(n, 0);
    f[2] = Component(n, 1);
    f[8] = Component(n, 3);
    const std::string org = Component(Parts("ORG"), 0);
    f[9] = org;
    if (f[8].empty()) {
      f[8] = Component(Parts("TITLE"), 0);
      if (!f[8].empty()) r.notes.push_back("Title taken from TITLE, the job title: the name has no prefix");
    }
    const std::string fn = Component(Parts("FN"), 0);
    if (f[0].empty() && f[2].empty() && !fn.empty() && fn != org) {
      const auto blank = fn.find_last_of(' ');
      f[0] = blank == std::string::npos ? fn : fn.substr(blank + 1);
      f[2] = blank == std::string::npos ? std::string() : fn.substr(0, blank);
      r.notes.push_back("name taken from the full name (FN): the card has no N");
    }
    const auto adr = Parts("ADR");
    std::string street = Component(adr, 2);
    const std::string extended = Component(adr, 1);
    if (!extended.empty()) street += street.empty() ? extended : " " + extended;
    f[1] = street.empty() ? Component(adr, 0) : street;
    f[3] = Component(adr, 3);
    f[4] = Component(adr, 4);
    f[5] = Component(adr, 5);
    std::string tel = Whole("TEL");
    if (UpperAscii(tel.substr(0, 4)) == "TEL:") tel.erase(0, 4);
    f[6] = tel;
    f[7] = Whole("CATEGORIES");
    return r;
  }

 private:
  std::vector<std::string> Parts(std::string_view name) const {
    for (const auto& [n, p] : kept_)
      if (n == name && p) return Components(p->value);
    return {};
  }
  // A value that is not structured: semicolons in it are text.
  std::string Whole(std::string_view name) const {
    std::string out;
    const auto parts = Parts(name);
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? ";" : "") + parts[i];
    return out;
  }

  int number_;
  int line_;
  std::string version_;
  std::vector<std::pair<std::string, std::optional<Property>>> kept_ = {
      {"N", {}}, {"FN", {}}, {"ORG", {}}, {"TITLE", {}}, {"ADR", {}}, {"TEL", {}}, {"CATEGORIES", {}},
  };
};

bool IsCardLine(const Property& p, std::string_view what) {
  std::string value = UpperAscii(p.value);
  while (!value.empty() && value.back() == ' ') value.pop_back();
  return p.name == what && value == "VCARD";
}

// True when the line's property (its name up to ; or :) is one a card
// keeps, or one that opens, closes or dates a card.
bool FeedsAField(std::string_view line) {
  std::string name = UpperAscii(line.substr(0, line.find_first_of(";:")));
  if (const auto dot = name.rfind('.'); dot != std::string::npos) name.erase(0, dot + 1);
  for (const char* fed : {"N", "FN", "ORG", "TITLE", "ADR", "TEL", "CATEGORIES", "BEGIN", "END", "VERSION"})
    if (name == fed) return true;
  return false;
}

}  // namespace

bool LooksLikeVcard(std::string_view text) {
  InputText input(text, "");
  Unfolder lines(input);
  ContentLine line;
  while (lines.Next(line)) {
    if (line.text.find_first_not_of(" \t") == std::string::npos) continue;
    const auto p = ParseProperty(line);
    return p && IsCardLine(*p, "BEGIN");
  }
  return false;
}

SourceFile ReadVcards(std::string_view text, std::string_view shownName) {
  InputText input(text, std::string(shownName));
  SourceFile file;
  ReadVcards(input, file);
  return file;
}

void ReadVcards(InputText& text, SourceSink& file) {
  auto where = [&](int line) { return text.Where(line); };
  std::optional<Card> card;
  int depth = 0;
  int cards = 0;
  Unfolder lines(text);
  ContentLine line;
  while (lines.Next(line)) {
    const bool blank = line.text.find_first_not_of(" \t") == std::string::npos;
    if (blank) continue;
    // A photo or a sound may be far longer than a line is held; it feeds
    // no field, so only its name is looked at.
    if (line.cut) {
      if (depth > 0 && !FeedsAField(line.text)) continue;
      throw RefusedInput(where(line.line) + ": a line longer than " + std::to_string(InputText::kLineLimit) + " bytes");
    }
    // Checked once the lines are joined: a fold may split a character.
    if (!DecodeUtf8(line.text)) {
      throw RefusedInput(where(line.line) + ": not UTF-8 text (export the cards as UTF-8 and try again)");
    }
    const auto p = ParseProperty(line);
    if (!p) throw RefusedInput(where(line.line) + ": not a vCard line (NAME:VALUE)");
    if (IsCardLine(*p, "BEGIN")) {
      if (depth++ == 0) card.emplace(++cards, line.line);
      continue;
    }
    if (depth == 0) throw RefusedInput(where(line.line) + ": text outside a card (BEGIN:VCARD ... END:VCARD)");
    if (IsCardLine(*p, "END")) {
      if (--depth > 0) continue;
      if (card->Version().rfind("2.", 0) == 0) {
        throw RefusedInput(where(card->Line()) + ": a vCard " + ShownText(card->Version()) +
                           " card; export the cards as vCard 3.0 or 4.0");
      }
      SourceRecord record = card->Record();
      // A card of mail addresses alone would only be a gap in the list.
      if (std::all_of(record.fields.begin(), record.fields.end(), [](const std::string& f) { return f.empty(); })) {
        file.Note(record.origin + " has no name, company, address or phone: left out");
      } else {
        file.Record(std::move(record));
      }
      card.reset();
      continue;
    }
    if (depth == 1) {
      const std::string refused = card->Add(*p);
      if (!refused.empty()) throw RefusedInput(where(line.line) + ": " + refused + "; export the cards as vCard 3.0 or 4.0");
    }
  }
  if (depth > 0) throw RefusedInput(where(card->Line()) + ": a card is not closed (END:VCARD is missing)");
}
