// Recovery handlers: what a program does when a disk, printer or memory
// operation fails. A handler is a table from failure code to a reaction.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/dos_error.h"
#include "screenmgr/console.h"

// Thrown by a reaction that abandons the operation; the program's loop of
// places catches it and goes on at `place` (the program's own numbering).
struct ResumeAt {
  int place;
};

// What the reaction needs to know about the program at the moment of the
// failure: the texts some messages put in front.
struct RecoveryContext {
  std::function<std::string()> drivePrefix;  // "B:"
  std::function<std::string()> fileName;     // the file concerned, as typed
  std::function<void()> closeAll;            // close every file the program has open
};

// The handler mechanism; the tables themselves live beside it as data.
// See recovery.cpp and recovery_tables.h for the reaction pieces.
struct Handler;

class Recovery {
 public:
  Recovery(Console& console, RecoveryContext context);

  void Install(const Handler* handler) { active_ = handler; }
  const Handler* Active() const { return active_; }

  // Runs one step. On a DosError the active handler reacts: retry runs the
  // step again, skip returns, resume throws ResumeAt. Without an active
  // handler the error travels on.
  void Step(int stepNumber, const std::function<void()>& step);

 private:
  Console& con_;
  RecoveryContext context_;
  const Handler* active_ = nullptr;
};
