// kvlist from the shell: the arguments, the standard streams and the exit
// status; everything else lives in the library, where the tests reach it.
#include <iostream>

#include "interop/kvlist_command.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return KvlistMain(args, std::cin, std::cout, std::cerr);
}
