// Runs a program on the virtual machine until it hands over or waits for a
// key the script does not have.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/dos_error.h"
#include "platform/virtual/virtual_backend.h"

inline constexpr const char* kStillWaiting = "<waiting for a key>";

template <class Run>
std::string RunToEnd(Run&& run) {
  try {
    return run();
  } catch (const ScriptExhausted&) {
    return kStillWaiting;
  }
}

inline bool Contains(const std::vector<std::string>& log, const std::string& command) {
  return std::find(log.begin(), log.end(), command) != log.end();
}

inline int CountOf(const std::vector<std::string>& log, const std::string& command) {
  return static_cast<int>(std::count(log.begin(), log.end(), command));
}

// The failure code an operation ends with; 0 when it succeeds.
inline int CodeOf(const std::function<void()>& op) {
  try {
    op();
  } catch (const DosError& e) {
    return e.code;
  }
  return 0;
}
