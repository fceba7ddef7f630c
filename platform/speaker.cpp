// Tones queue behind one another like the PC's music buffer; only the end
// time of the queue is needed to tell whether the speaker still sounds.
#include "platform/speaker.h"

#include <algorithm>

void Speaker::Queue(int hz, int ticks, bool beep) {
  const double now = backend_.Now();
  const double start = std::max(now, queueEnds_);
  queueEnds_ = start + ticks / kTicksPerSecond;
  backend_.StartTone(hz, ticks, beep);
}

void Speaker::Tone(int hz, int ticks) { Queue(hz, ticks, false); }

// 800 Hz for a quarter second, the length of the PC's own beep.
void Speaker::Beep() { Queue(800, 5, true); }

bool Speaker::Sounding() const { return backend_.Now() < queueEnds_; }
