// The steps every program takes when it starts, one row of data per
// program, so they can be read side by side.
#pragma once

#include <vector>

#include "platform/machine.h"

struct StartupSteps {
  std::vector<int> flagsToNo;  // common-state fields turned from empty to "NO"
  bool hideKeyLine;
  bool clearFunctionKeys;
  bool discardTypeAhead;
  bool capsLockOn;
  int fg;
  int bg;
};

namespace startup {
inline const StartupSteps kMenu{{13, 14, 67, 16, 17}, true, false, false, false, 15, 0};
inline const StartupSteps kNotes{{16, 17}, true, false, false, false, 14, 0};
inline const StartupSteps kHead{{13, 14, 67}, true, false, false, false, 14, 0};
inline const StartupSteps kEntry{{}, true, false, true, true, 7, 0};
inline const StartupSteps kFind{{}, true, true, true, true, 7, 0};
// KVSIDE1 and KVSIDE2, outside the suite: they only read the common state.
inline const StartupSteps kSide{{}, true, false, false, false, 15, 0};
}  // namespace startup

void TakeStartupSteps(Machine& machine, const StartupSteps& steps);
