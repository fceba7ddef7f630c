// KVSIDE1: the message side of a run of cards. The number of cards is typed
// or counted from a data file; "D" prints the reply message after each card.
#pragma once

#include <string>

#include "cards/message_side.h"
#include "outside/print_session.h"

class SideOneProgram {
 public:
  explicit SideOneProgram(Machine& machine) : s_(machine) {}
  std::string Run();

 private:
  SidePlace Start();
  SidePlace Count();
  SidePlace CountFromFile();
  SidePlace Ready();
  SidePlace PrintRun();
  void DrawScreen();
  void Message(const std::string& first, const std::string& second, const std::string& keys);

  PrintSession s_;
  bool double_ = false;
  MessageLines card_{};
  MessageLines reply_{};
  int cards_ = 0;
  std::string countedFrom_;  // the data file the number came from, if any
  std::string answer_;
};
