// Saves one kind of file again and again in a real folder until it is
// killed (or has made the saves it was asked for), telling its parent on
// stdout each generation that Close has put in place.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/disk/disk.h"
#include "platform/dos_error.h"
#include "tests/crash/save_kinds.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s KIND HOME FIRST_GENERATION SAVES(0: until killed)\n", argv[0]);
    return 2;
  }
  const SaveKindInfo* info = FindSaveKind(argv[1]);
  if (!info) {
    std::fprintf(stderr, "unknown kind %s\n", argv[1]);
    return 2;
  }
  Disk disk{std::filesystem::path(argv[2])};
  const long first = std::atol(argv[3]);
  const long saves = std::atol(argv[4]);
  auto tell = [](const std::string& line) {
    const std::string out = line + "\n";
    if (::write(STDOUT_FILENO, out.data(), out.size()) != static_cast<ssize_t>(out.size())) std::exit(3);
  };
  tell("ready");
  for (long g = first; saves == 0 || g < first + saves; ++g) {
    try {
      SaveGeneration(disk, info->kind, g);
    } catch (const DosError& e) {
      std::fprintf(stderr, "save %ld failed with %d\n", g, e.code);
      return 1;
    }
    tell(std::to_string(g));
  }
  return 0;
}
