// Function-key texts have no counterpart on this machine: the key line is
// never shown, so giving the keys empty texts changes nothing visible.
#include "common/startup.h"

#include "common/common_state.h"

void TakeStartupSteps(Machine& m, const StartupSteps& steps) {
  CommonState state(m.common);
  for (int field : steps.flagsToNo)
    if (state.Field(field).empty()) state.Field(field) = "NO";
  if (steps.hideKeyLine) m.display.HideKeyLine();
  if (steps.discardTypeAhead) m.keyboard.DiscardTypeAhead();
  if (steps.capsLockOn) m.keyboard.CapsLockOn();
  m.display.Color(steps.fg, steps.bg);
}
