// One line for the printer as the programs compose it: text set at columns,
// control bytes that take no column, and the break of an over-long line.
#pragma once

#include <string>
#include <string_view>

// The printer breaks a line that runs past its width; these are the widths
// the programs set.
inline constexpr int kPrinterWidth = 80;
inline constexpr int kAddressSideWidth = 132;

class PrinterLine {
 public:
  // Text at the current column.
  PrinterLine& Put(std::string_view text);
  // Blanks up to column − 1, then the text. A line already past the column
  // goes on at that column of the next line, as the printer's tab does.
  PrinterLine& At(int column, std::string_view text);
  // A printer code (condensed print on or off): sent, but it prints nothing
  // and so moves no column.
  PrinterLine& Code(char byte);

  // The bytes the printer receives at `width` columns a line: CR LF ends the
  // line, and a longer line gets a CR LF after every `width` columns.
  std::string Bytes(int width) const;

 private:
  std::string bytes_;
  int column_ = 1;  // where the next character lands
};
