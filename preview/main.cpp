// kvpreview: the cards the printer would print, from the bytes sent to
// LPT1 (LPT1.PRN), as a PDF to look at, or sent to a real printer.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "preview/kvpreview_command.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const int status = preview::RunKvpreview(args, STDIN_FILENO, std::cout, std::cerr);
  std::cout.flush();
  return std::cout ? status : 1;
}
