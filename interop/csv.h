// Comma-separated values as RFC 4180 has them: fields quoted when they
// hold a comma, a quote or a line break, quotes doubled inside them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct CsvRow {
  int line = 0;  // where the row starts in the file, counted from 1
  std::vector<std::string> fields;
};

// Every row, the header included. Line ends may be CR LF, LF or CR; empty
// lines are skipped. A quoted field left open, or text after the closing
// quote of a field, fails with RefusedInput naming the line.
std::vector<CsvRow> ReadCsv(std::string_view text, std::string_view shownName);

// One row with its CR LF; a field is quoted only when it needs to be.
std::string CsvLine(const std::vector<std::string>& fields);
