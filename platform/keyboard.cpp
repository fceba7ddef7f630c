// Keys reach the programs through here so that every program sees the Caps
// Lock state the same way.
#include "platform/keyboard.h"

Key Keyboard::Translate(Key k) const {
  if (!CapsLock() || k.IsExt()) return k;
  if (k.ch >= 'a' && k.ch <= 'z') return Key::Char(static_cast<std::uint8_t>(k.ch - 32));
  if (k.ch >= 'A' && k.ch <= 'Z') return Key::Char(static_cast<std::uint8_t>(k.ch + 32));
  return k;
}

std::optional<Key> Keyboard::Poll() {
  backend_.Present(display_);
  auto k = backend_.ReadKey(0.05);
  if (!k) return std::nullopt;
  return Translate(*k);
}

Key Keyboard::Wait() {
  for (;;) {
    backend_.Present(display_);
    if (auto k = backend_.ReadKey(1.0)) return Translate(*k);
  }
}

std::optional<Key> Keyboard::Typed() {
  backend_.Present(display_);
  auto k = backend_.ReadKey(0.0);
  if (!k) return std::nullopt;
  return Translate(*k);
}

void Keyboard::DiscardTypeAhead() { backend_.DiscardKeys(); }
