// The machine on a real terminal: the cells drawn with ncursesw, keys read
// as raw bytes and decoded here, the bell for tones, a monotonic clock.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_guard.h"

struct screen;  // ncurses' SCREEN, kept out of this header

class TerminalBackend : public Backend {
 public:
  // Takes over the terminal on stdin/stdout; throws std::runtime_error when
  // there is none that can be used. Nothing is drawn before the first
  // Present, so a screen inherited from the previous program stays.
  TerminalBackend();
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  void Present(const Display& display) override;
  std::optional<Key> ReadKey(double waitSeconds) override;
  void DiscardKeys() override;
  void StartTone(int hz, int ticks, bool plainBeep) override;
  double Now() override;
  void Sleep(double seconds) override;
  bool ScreenShown() const override { return BigEnough(); }
  // The window's title says "CAPS" while Caps Lock is on.
  void ShowCapsLock(bool on) override { capsWanted_ = on; }

  // Around an exec of the next program: the screen stays as it is.
  void PrepareForExec();
  void ResumeAfterFailedExec();

 private:
  void Paint(bool full);
  void ShowTitle();
  void PaintSizeRequest();
  bool BigEnough() const;
  void HandleResize();
  // Waits at most `seconds` for input or a resize; reads what came.
  void WaitForInput(double seconds);
  void ReadAvailable();

  TerminalGuard guard_;
  screen* screen_ = nullptr;  // owned: delscreen on the way out
  ByteQueue pending_;
  KeyDecoder decoder_;
  double lastInput_ = 0.0;

  // What the programs last showed, and what the terminal shows of it.
  CellGrid latest_{};
  int cursorRow_ = 1;
  int cursorCol_ = 1;
  bool cursorVisible_ = true;
  bool presented_ = false;
  std::uint64_t version_ = 0;
  CellGrid painted_{};
  bool paintedValid_ = false;
  int cursorShown_ = -1;
  bool askedToResize_ = false;
  // The title as the terminal shows it: a program handed over to finds it
  // as the one before left it, which its restored Caps Lock state tells.
  bool capsWanted_ = false;
  bool capsShown_ = false;
  std::string leaveSequence_;
  int colours_ = 0;
  std::array<std::array<short, 16>, 16> pairs_{};
  int nextPair_ = 1;
};
