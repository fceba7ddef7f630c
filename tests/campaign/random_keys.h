// Random keys through the whole suite: one use of the suite after another
// on the virtual machine, from KVMENU through every hand-over, with the
// files, the common state and the screen checked after each program.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct RandomKeysSetup {
  unsigned seed = 1;
  std::uint64_t keys = 10000;
  // The chance that a program meets planned disk and printer failures.
  double faultChance = 0.2;
};

struct ProgramTally {
  std::uint64_t keys = 0;
  int runs = 0;
  int saves = 0;  // files a save of the program replaced or created, each checked
};

struct RandomKeysResult {
  std::uint64_t keys = 0;
  std::map<std::string, ProgramTally> programs;
  int handOvers = 0;
  int uses = 0;           // runs of the suite, each from KVMENU's first start
  int faultsPlanned = 0;  // disk and printer failures planned, not all met
  int faultsMet = 0;      // failures the programs met, each a reaction
  // What went wrong, each with the seed, the program, the last keys and the
  // screen; the run of the seed ends at a hang or a failure let out.
  std::vector<std::string> findings;
};

RandomKeysResult DriveRandomKeys(const RandomKeysSetup& setup);
