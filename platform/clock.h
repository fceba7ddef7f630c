// The clock: whole-second pauses measured on a monotonic clock, so that
// midnight changes nothing and no key shortens them.
#pragma once

#include "platform/backend.h"

class Clock {
 public:
  Clock(Backend& backend, Display& display) : backend_(backend), display_(display) {}

  // Keys typed meanwhile stay in the buffer for the next read.
  void Pause(int seconds);
  double Now() const { return backend_.Now(); }

 private:
  Backend& backend_;
  Display& display_;
};
