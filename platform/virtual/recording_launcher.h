// A launcher for tests: it keeps every hand-over instead of making it, and
// can be told that a program is missing.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/launcher.h"

struct HandOverRecord {
  std::string program;
  ResidentState state;
};

class RecordingLauncher : public Launcher {
 public:
  LaunchResult HandOver(const std::string& program, const ResidentState& state) override;

  std::vector<HandOverRecord> handOvers;  // failed ones too, in order
  std::set<std::string> missing;          // programs that cannot be started
};
