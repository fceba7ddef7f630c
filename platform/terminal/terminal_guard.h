// Puts the terminal and stderr back however a program ends: a return, an
// exception, exit(), a signal or a crash. Also carries the resize signal.
#pragma once

#include <string>

class TerminalGuard {
 public:
  // Saves the terminal modes, holds stderr and catches the signals. Only
  // one guard may exist at a time.
  TerminalGuard();
  // Puts everything back and replays what was written to stderr meanwhile.
  ~TerminalGuard();
  TerminalGuard(const TerminalGuard&) = delete;
  TerminalGuard& operator=(const TerminalGuard&) = delete;

  // Bytes that leave the screen mode (attributes, cursor, alternate
  // screen), written when the program dies without closing the screen.
  void SetLeaveSequence(const std::string& bytes);
  // The screen was closed the ordinary way; only modes and stderr remain.
  void ScreenClosed();

  // Readable after the window changed size.
  int ResizeFd() const;
  // True when a resize was signalled since the last call.
  bool TakeResize();

  // Before exec of the next program of the suite: the terminal modes go
  // back to what the shell had, and the held stderr travels on with the
  // real one named in the environment, so that the next program keeps
  // holding it. The screen itself stays up for the next program.
  void PrepareForExec();
  void ResumeAfterFailedExec();
};

// Environment variable naming the real stderr while a hand-over carries the
// held one as descriptor 2.
inline constexpr const char* kRealStderrVariable = "KV_STDERR_FD";
