// What every program's main does: the terminal machine in the folder it was
// started from, the inherited resident state, the run, and the hand-over.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/launcher.h"
#include "platform/machine.h"

// Runs the program; returns the name of the program to run next, or an
// empty name to leave to the shell.
using ProgramRun = std::function<std::string(Machine&)>;

// The whole life of a program on the terminal; returns main's exit code.
// Only KVMENU may start without an inherited state.
int RunProgram(std::string_view self, ProgramRun run, int argc, char** argv);

struct ProgramEnd {
  int exitCode = 0;
  std::string message;  // for stderr once the screen is down; empty if none
};

// The run and hand-over loop on a machine that already holds its state.
// A hand-over KVMENU cannot make sets machine.launchFailure and runs it
// again; from any other program it ends with a message. It also returns
// when the launcher reports a hand-over made (only a test's launcher does).
ProgramEnd DriveProgram(std::string_view self, const ProgramRun& run, Machine& machine, Launcher& launcher);

// The message for a program of the suite started without a hand-over.
std::string StartFromMenuMessage(std::string_view self);
