// The test machine's backend: keys from a script, virtual time that only
// moves when the program pauses or a script says so, and a record of tones
// and pauses.
#pragma once

#include <deque>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/backend.h"

// Thrown when a program waits for a key and the script has none left; a
// test uses it to stop a program that would otherwise wait for ever.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the key script is exhausted") {}
};

struct ToneEvent {
  int hz;
  int ticks;
  bool beep;  // the plain beep rather than a tone of the program's own
  double at;  // virtual time it was started
  friend bool operator==(const ToneEvent& a, const ToneEvent& b) {
    return a.hz == b.hz && a.ticks == b.ticks && a.beep == b.beep;
  }
};

class VirtualBackend : public Backend {
 public:
  // Plain keys, one per character.
  void Type(std::string_view text);
  void Press(Key key);
  // Lets virtual time pass before the next scripted key is read.
  void Idle(double seconds);
  std::size_t KeysLeft() const;

  void Present(const Display&) override { ++presents; }
  std::optional<Key> ReadKey(double waitSeconds) override;
  void DiscardKeys() override;
  void StartTone(int hz, int ticks, bool plainBeep) override;
  double Now() override { return now; }
  void Sleep(double seconds) override;

  // Keys typed ahead, which DiscardKeys drops; counted so a test can show
  // that typed-ahead keys were thrown away.
  int discardedKeys = 0;
  // When set, DiscardKeys keeps the script (the usual case: the script is
  // what the user types later, not keys already waiting).
  bool scriptIsTypeAhead = false;

  double now = 0.0;
  int presents = 0;
  std::vector<ToneEvent> tones;
  std::vector<double> pauses;

 private:
  struct Entry {
    bool idle;
    Key key;
    double seconds;
  };
  std::deque<Entry> script_;
};
