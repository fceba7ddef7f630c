// Spreadsheets write LF alone on some systems and CR alone on old ones;
// all three line ends are taken, inside quoted fields too.
#include "interop/csv.h"

#include "interop/kvlist_errors.h"

namespace {

class CsvParser {
 public:
  CsvParser(std::string_view text, std::string_view shownName) : text_(text), name_(shownName) {}

  std::vector<CsvRow> Rows() {
    std::vector<CsvRow> rows;
    while (pos_ < text_.size()) {
      if (LineEndLength() > 0) {  // an empty line
        SkipLineEnd();
        continue;
      }
      CsvRow row;
      row.line = line_;
      while (true) {
        row.fields.push_back(Field());
        if (pos_ < text_.size() && text_[pos_] == ',') {
          ++pos_;
          continue;
        }
        SkipLineEnd();
        break;
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

 private:
  std::size_t LineEndLength() const {
    if (pos_ >= text_.size()) return 0;
    if (text_[pos_] == '\n') return 1;
    if (text_[pos_] == '\r') return pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n' ? 2 : 1;
    return 0;
  }
  void SkipLineEnd() {
    const std::size_t n = LineEndLength();
    if (n == 0) return;
    pos_ += n;
    ++line_;
  }

  std::string Field() {
    if (pos_ < text_.size() && text_[pos_] == '"') return QuotedField();
    std::string field;
    while (pos_ < text_.size() && text_[pos_] != ',' && LineEndLength() == 0) field += text_[pos_++];
    return field;
  }

  std::string QuotedField() {
    const int startLine = line_;
    ++pos_;
    std::string field;
    while (true) {
      if (pos_ >= text_.size()) {
        throw RefusedInput(Where(startLine) + ": a quoted field is not closed before the end of the file");
      }
      if (text_[pos_] == '"') {
        if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
          field += '"';
          pos_ += 2;
          continue;
        }
        ++pos_;
        break;
      }
      if (const std::size_t n = LineEndLength()) {
        field.append(text_.substr(pos_, n));
        pos_ += n;
        ++line_;
        continue;
      }
      field += text_[pos_++];
    }
    if (pos_ < text_.size() && text_[pos_] != ',' && LineEndLength() == 0) {
      throw RefusedInput(Where(line_) + ": text after the closing quote of a field (a quote inside a quoted "
                                        "field is written twice)");
    }
    return field;
  }

  std::string Where(int line) const { return std::string(name_) + " line " + std::to_string(line); }

  std::string_view text_;
  std::string_view name_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

bool NeedsQuotes(std::string_view field) {
  return field.find_first_of(",\"\r\n") != std::string_view::npos ||
         (!field.empty() && (field.front() == ' ' || field.back() == ' '));
}

}  // namespace

std::vector<CsvRow> ReadCsv(std::string_view text, std::string_view shownName) {
  return CsvParser(text, shownName).Rows();
}

std::string CsvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    const std::string& f = fields[i];
    if (!NeedsQuotes(f)) {
      line += f;
      continue;
    }
    line += '"';
    for (char c : f) {
      if (c == '"') line += '"';
      line += c;
    }
    line += '"';
  }
  line += "\r\n";
  return line;
}
