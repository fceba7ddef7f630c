// Turns the bytes a terminal sends into PC keys: the escape sequences of the
// common terminals, Esc-prefixed Alt, a lone Esc after a short quiet, UTF-8.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "platform/screen/key.h"

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::optional<std::uint8_t> Get() = 0;
  // Puts a byte back in front; the next Get returns it.
  virtual void Unget(std::uint8_t byte) = 0;
};

// Bytes received and not yet decoded.
class ByteQueue : public ByteSource {
 public:
  void Push(std::string_view bytes);
  std::optional<std::uint8_t> Get() override;
  void Unget(std::uint8_t byte) override { bytes_.push_front(byte); }
  std::size_t Size() const { return bytes_.size(); }
  bool Empty() const { return bytes_.empty(); }
  void Clear() { bytes_.clear(); }

 private:
  std::deque<std::uint8_t> bytes_;
};

class KeyDecoder {
 public:
  // An Esc followed by this much silence is the Esc key, not the start of a
  // sequence or an Alt key.
  static constexpr double kEscDelay = 0.05;

  // The next key in `in`; `quietSeconds` is how long the input has been
  // silent since its last byte. Bytes that make no key are dropped. Returns
  // nullopt when `in` is empty, or holds only the beginning of a sequence
  // that may still complete (its bytes are left in `in`). Once the input
  // has been quiet for kEscDelay, it returns a key or empties `in`.
  std::optional<Key> Next(ByteSource& in, double quietSeconds) const;
};
