// Pauses loop on the deadline because a sleep may end early on a signal.
#include "platform/clock.h"

void Clock::Pause(int seconds) {
  backend_.Present(display_);
  const double deadline = backend_.Now() + seconds;
  for (double left = seconds; left > 0; left = deadline - backend_.Now()) backend_.Sleep(left);
}
