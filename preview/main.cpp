// kvpreview: the cards the printer would print, from the bytes sent to
// LPT1 (LPT1.PRN), as a PDF to look at or print on any printer.
#include <fstream>
#include <iostream>
#include <sstream>

#include "preview/pdf_render.h"
#include "preview/print_stream.h"

namespace {
// Enough to find a fault in the stream without burying the terminal.
constexpr std::size_t kReportedAtMost = 20;
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: kvpreview LPT1.PRN cards.pdf\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "kvpreview: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const preview::Layout layout = preview::LayOut(bytes.str());
  try {
    preview::RenderPdf(layout, argv[2]);
  } catch (const std::exception& e) {
    std::cerr << "kvpreview: " << e.what() << "\n";
    return 1;
  }
  const auto& dropped = layout.dropped;
  for (std::size_t i = 0; i < dropped.size() && i < kReportedAtMost; ++i) {
    std::cerr << "kvpreview: " << preview::DescribeDropped(dropped[i]) << "\n";
  }
  if (dropped.size() > kReportedAtMost) {
    std::cerr << "kvpreview: and " << dropped.size() - kReportedAtMost << " more lines with bytes dropped\n";
  }
  std::cout << "kvpreview: " << layout.cards.size() << (layout.cards.size() == 1 ? " card" : " cards") << " in "
            << argv[2] << "\n";
  return 0;
}
