// The screen library sources built into every program (generated from
// screens/ at build time).
#pragma once

#include <cstddef>

struct EmbeddedScreen {
  const char* library;  // folder under screens/: "KORVELL", "POST", "PERMIT"
  const char* file;     // path below screens/, for messages
  const char* source;   // the .scr text
};

extern const EmbeddedScreen kEmbeddedScreens[];
extern const std::size_t kEmbeddedScreenCount;
