// Handing the machine over to the next program by name. The terminal execs
// it; tests record the hand-over instead.
#pragma once

#include <string>

#include "platform/resident_state.h"

struct LaunchResult {
  bool started = false;
  std::string reason;  // why the program could not be started
};

class Launcher {
 public:
  virtual ~Launcher() = default;
  // A real hand-over never comes back: it returns only when `program`
  // could not be started, and then nothing of the machine has changed.
  virtual LaunchResult HandOver(const std::string& program, const ResidentState& state) = 0;
};
