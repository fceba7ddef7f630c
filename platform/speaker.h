// The PC speaker: tones in Hz and clock ticks (1/18.2 s), queued so that a
// tone never holds up the program.
#pragma once

#include "platform/backend.h"

inline constexpr double kTicksPerSecond = 18.2;

class Speaker {
 public:
  explicit Speaker(Backend& backend) : backend_(backend) {}

  void Tone(int hz, int ticks);
  // The machine's plain beep.
  void Beep();
  // True while a tone started earlier (or queued behind one) still sounds.
  bool Sounding() const;

 private:
  void Queue(int hz, int ticks, bool beep);

  Backend& backend_;
  double queueEnds_ = -1.0;
};
