// Everything that can fail is checked before the terminal is touched, so a
// missing program costs the screen nothing.
#include "platform/terminal/exec_launcher.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <unistd.h>
#include <vector>

#include "platform/terminal/resident_transfer.h"
#include "platform/terminal/terminal_backend.h"

std::filesystem::path ProgramFolder(const std::string& argv0) {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) self = std::filesystem::absolute(argv0, ec);
  return self.parent_path();
}

bool IsProgramName(const std::string& name) {
  if (name.empty() || name.size() > 8) return false;
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

ExecLauncher::ExecLauncher(TerminalBackend* terminal, std::string argv0)
    : terminal_(terminal), argv0_(std::move(argv0)) {}

LaunchResult ExecLauncher::HandOver(const std::string& program, const ResidentState& state) {
  if (!IsProgramName(program)) return {false, "not a program name"};
  const std::filesystem::path path = ProgramFolder(argv0_) / program;
  if (::access(path.c_str(), X_OK) != 0) return {false, std::strerror(errno)};
  try {
    HandOverFile file(state);
    if (terminal_) terminal_->PrepareForExec();
    std::vector<char> name(program.begin(), program.end());
    name.push_back('\0');
    char* argv[] = {name.data(), nullptr};
    ::execv(path.c_str(), argv);
    const int err = errno;
    if (terminal_) terminal_->ResumeAfterFailedExec();
    return {false, std::strerror(err)};
  } catch (const std::runtime_error& e) {
    return {false, e.what()};
  }
}
