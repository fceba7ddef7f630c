// How the resident state crosses exec: an anonymous file the next program
// inherits, its descriptor number named in the environment.
#pragma once

#include <optional>
#include <string>

#include "platform/resident_state.h"

inline constexpr const char* kResidentFdVariable = "KV_RESIDENT_FD";

// The state a hand-over left for this program, or nullopt when it was
// started without one. The descriptor is closed and the variable removed,
// so nothing leaks to the programs after it. Throws std::runtime_error when
// the variable names no readable hand-over state.
std::optional<ResidentState> TakeInheritedState();

// The state written into an anonymous file that stays open across exec and
// is named in the environment; closed and unnamed again when this object
// goes, which only happens when the exec did not.
class HandOverFile {
 public:
  explicit HandOverFile(const ResidentState& state);
  ~HandOverFile();
  HandOverFile(const HandOverFile&) = delete;
  HandOverFile& operator=(const HandOverFile&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_ = -1;
};

// The descriptor number in a variable's value: digits only, 3 or more (the
// standard streams are never the state).
std::optional<int> DescriptorNumber(const std::string& value);
