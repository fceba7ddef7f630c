// A failure's reason brought back over the screen a program draws after the
// reaction, and taken away again by the user's next key.
#pragma once

#include <cstdint>
#include <string>

#include "recovery/recovery_handler.h"
#include "platform/machine.h"

struct ShownReason {
  Position at;
  std::string text;  // as the user read it: drive prefix and names filled in
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
};

// Writes the reason at `at` in its colours; the cursor and the colours in
// force stay as they were, so the place goes on as if nothing had been
// written. The cells it covers come back with the next key, unless the
// program has written over the reason by then.
void ShowUntilNextKey(Machine& machine, const ShownReason& reason, Position at);
