// Signal handlers may only make async-signal-safe calls: all they need is
// ready in plain globals beforehand, and restoring is write/tcsetattr/dup2.
#include "platform/terminal/terminal_guard.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

#include "platform/terminal/anonymous_file.h"
#include "platform/terminal/resident_transfer.h"

namespace {

constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kSignalCount = sizeof kFatalSignals / sizeof kFatalSignals[0];

termios gShellModes{};
bool gHaveModes = false;
char gLeave[512];
std::size_t gLeaveLength = 0;
int gRealStderr = -1;
int gHeldStderr = -1;
int gResizeRead = -1;
int gResizeWrite = -1;
std::atomic<bool> gRestored{true};
struct sigaction gPreviousFatal[kSignalCount];
struct sigaction gPreviousResize;

void WriteAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

void ReleaseStderr() {
  if (gRealStderr < 0) return;
  ::dup2(gRealStderr, STDERR_FILENO);
  if (gHeldStderr >= 0 && ::lseek(gHeldStderr, 0, SEEK_SET) == 0) {
    char buf[1024];
    for (;;) {
      const ssize_t n = ::read(gHeldStderr, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      WriteAll(STDERR_FILENO, buf, static_cast<std::size_t>(n));
    }
  }
  if (gHeldStderr >= 0) ::close(gHeldStderr);
  ::close(gRealStderr);
  gHeldStderr = gRealStderr = -1;
}

// Safe in a signal handler; does its work once.
void RestoreNow() {
  if (gRestored.exchange(true)) return;
  if (gLeaveLength > 0) WriteAll(STDOUT_FILENO, gLeave, gLeaveLength);
  if (gHaveModes) ::tcsetattr(STDIN_FILENO, TCSANOW, &gShellModes);
  ReleaseStderr();
}

extern "C" void OnFatalSignal(int sig) {
  const int saved = errno;
  RestoreNow();
  errno = saved;
  // The handler was installed to reset itself, so this ends the program
  // the way the signal would have.
  ::raise(sig);
}

extern "C" void OnResize(int) {
  const int saved = errno;
  if (gResizeWrite >= 0) {
    const char b = 'w';
    [[maybe_unused]] const ssize_t n = ::write(gResizeWrite, &b, 1);
  }
  errno = saved;
}

extern "C" void RestoreAtExit() {
  RestoreNow();
}

void HoldStderr() {
  if (const char* inherited = std::getenv(kRealStderrVariable)) {
    const auto fd = DescriptorNumber(inherited);
    ::unsetenv(kRealStderrVariable);
    if (fd && ::fcntl(*fd, F_SETFD, FD_CLOEXEC) == 0) {
      // The previous program left its held stderr as descriptor 2.
      gRealStderr = *fd;
      gHeldStderr = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
      return;
    }
  }
  std::fflush(stderr);
  gRealStderr = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (gRealStderr < 0) return;
  try {
    gHeldStderr = MakeAnonymousFile("kv-stderr", false);
  } catch (const std::runtime_error&) {
    ::close(gRealStderr);
    gRealStderr = -1;
    return;
  }
  ::dup2(gHeldStderr, STDERR_FILENO);
}

}  // namespace

TerminalGuard::TerminalGuard() {
  if (!gRestored.load()) throw std::logic_error("a terminal guard is already active");
  gHaveModes = ::tcgetattr(STDIN_FILENO, &gShellModes) == 0;
  gLeaveLength = 0;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot make the resize pipe");
  gResizeRead = fds[0];
  gResizeWrite = fds[1];
  HoldStderr();
  gRestored = false;
  static bool atExitRegistered = false;
  if (!atExitRegistered) atExitRegistered = std::atexit(RestoreAtExit) == 0;

  for (int i = 0; i < kSignalCount; ++i) {
    ::sigaction(kFatalSignals[i], nullptr, &gPreviousFatal[i]);
    if (gPreviousFatal[i].sa_handler == SIG_IGN) continue;  // e.g. SIGHUP under nohup
    struct sigaction sa {};
    sa.sa_handler = OnFatalSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND | SA_NODEFER;
    ::sigaction(kFatalSignals[i], &sa, nullptr);
  }
  struct sigaction sa {};
  sa.sa_handler = OnResize;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGWINCH, &sa, &gPreviousResize);
}

TerminalGuard::~TerminalGuard() {
  RestoreNow();
  ::sigaction(SIGWINCH, &gPreviousResize, nullptr);
  for (int i = 0; i < kSignalCount; ++i) ::sigaction(kFatalSignals[i], &gPreviousFatal[i], nullptr);
  ::close(gResizeRead);
  ::close(gResizeWrite);
  gResizeRead = gResizeWrite = -1;
}

void TerminalGuard::SetLeaveSequence(const std::string& bytes) {
  gLeaveLength = 0;
  if (bytes.size() > sizeof gLeave) return;
  std::memcpy(gLeave, bytes.data(), bytes.size());
  gLeaveLength = bytes.size();
}

void TerminalGuard::ScreenClosed() { gLeaveLength = 0; }

int TerminalGuard::ResizeFd() const { return gResizeRead; }

bool TerminalGuard::TakeResize() {
  bool any = false;
  char buf[64];
  while (::read(gResizeRead, buf, sizeof buf) > 0) any = true;
  return any;
}

void TerminalGuard::PrepareForExec() {
  std::fflush(stdout);
  std::fflush(stderr);
  if (gHaveModes) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &gShellModes);
  if (gRealStderr >= 0 && ::fcntl(gRealStderr, F_SETFD, 0) == 0)
    ::setenv(kRealStderrVariable, std::to_string(gRealStderr).c_str(), 1);
}

void TerminalGuard::ResumeAfterFailedExec() {
  ::unsetenv(kRealStderrVariable);
  if (gRealStderr >= 0) ::fcntl(gRealStderr, F_SETFD, FD_CLOEXEC);
}
