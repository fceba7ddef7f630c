// The keyboard: keys by polling, the typed-ahead buffer, and the keyboard
// status byte whose Caps Lock bit swaps the case of letters as on the PC.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/backend.h"
#include "platform/key.h"

class Keyboard {
 public:
  static constexpr std::uint8_t kCapsLockBit = 64;

  Keyboard(Backend& backend, Display& display) : backend_(backend), display_(display) {}

  // A key if one has been typed (after a short wait on a real terminal, so
  // that polling loops do not spin).
  std::optional<Key> Poll();
  // Polls until a key arrives.
  Key Wait();
  // A key already typed, without waiting at all: a long run (a print) looks
  // between its steps whether the user asked it to stop.
  std::optional<Key> Typed();
  void DiscardTypeAhead();

  std::uint8_t Status() const { return status_; }
  void SetStatus(std::uint8_t status) { status_ = status; }
  void CapsLockOn() { status_ |= kCapsLockBit; }
  bool CapsLock() const { return (status_ & kCapsLockBit) != 0; }

 private:
  Key Translate(Key k) const;

  Backend& backend_;
  Display& display_;
  std::uint8_t status_ = 0;
};
