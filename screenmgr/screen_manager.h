// The resident screen manager: it reads the program's text stream, draws
// screens for the ~X: commands in it and passes all other text through.
#pragma once

#include <string>
#include <string_view>

#include "platform/machine.h"

class ScreenManager {
 public:
  explicit ScreenManager(Machine& machine) : m_(machine) {}

  // Text as the program writes it to the console.
  void Feed(std::string_view text);

  // Carries out one command body such as "S=KORVELL" or
  // "S=006,(1,1),(6,51),(12,15)"; a malformed or unknown one draws nothing.
  void Execute(std::string_view body);

 private:
  void Show(std::string_view argument);

  Machine& m_;
  std::string pending_;  // text of a command that has begun but not ended
  bool inCommand_ = false;
};
