// Composing printer lines and breaking them at the printer's line width.
#include "cards/printer_line.h"

namespace {
// The cast keeps bytes from 128 up counting as printed columns where char is signed.
bool TakesColumn(char c) { return static_cast<unsigned char>(c) >= 32; }
}  // namespace

PrinterLine& PrinterLine::Put(std::string_view text) {
  for (char c : text) {
    bytes_ += c;
    if (TakesColumn(c)) ++column_;
  }
  return *this;
}

PrinterLine& PrinterLine::At(int column, std::string_view text) {
  // Text ending right before the column stays on this line; the break goes into the same bytes_,
  // where Bytes restarts its count.
  if (column_ > column) {
    bytes_ += "\r\n";
    column_ = 1;
  }
  bytes_.append(static_cast<std::size_t>(column - column_), ' ');
  column_ = column;
  return Put(text);
}

PrinterLine& PrinterLine::Code(char byte) {
  bytes_ += byte;
  return *this;
}

std::string PrinterLine::Bytes(int width) const {
  std::string out;
  out.reserve(bytes_.size() + 2);
  int used = 0;
  for (char c : bytes_) {
    if (c == '\r' || c == '\n') {
      used = 0;
    } else if (TakesColumn(c)) {
      // Breaking only before a further character means 80 characters at width 80 get just the
      // final CR LF.
      if (used == width) {
        out += "\r\n";
        used = 0;
      }
      ++used;
    }
    out += c;
  }
  out += "\r\n";
  return out;
}
