// The real hand-over: the next program, found beside the running one,
// replaces this process and inherits the resident state.
#pragma once

#include <filesystem>
#include <string>

#include "platform/launcher.h"

class TerminalBackend;

class ExecLauncher : public Launcher {
 public:
  // `terminal` is kept up across the exec (may be null without a screen);
  // `argv0` finds the program folder where /proc is missing.
  ExecLauncher(TerminalBackend* terminal, std::string argv0);
  LaunchResult HandOver(const std::string& program, const ResidentState& state) override;

 private:
  TerminalBackend* terminal_;
  std::string argv0_;
};

// The folder the running program was started from.
std::filesystem::path ProgramFolder(const std::string& argv0);
// A program name as the suite names them: letters and digits, nothing that
// could reach another folder.
bool IsProgramName(const std::string& name);
