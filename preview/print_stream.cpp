// The printer's carriage as a small state machine: column, line, pitch.
#include "preview/print_stream.h"

namespace preview {
namespace {

class Carriage {
 public:
  void Print(char c) {
    const int pitch = condensed_ ? kCondensedPitch : kNormalPitch;
    if (x_ + pitch > kCardWidthUnits) {
      Drop(Dropped::Kind::kPastTheEdge, 0);
      return;
    }
    auto& runs = card_.lines[static_cast<std::size_t>(line_)];
    if (runs.empty() || runs.back().condensed != condensed_ || runs.back().x + Width(runs.back()) != x_) {
      runs.push_back({x_, condensed_, {}});
    }
    runs.back().text += c;
    x_ += pitch;
    started_ = true;
  }
  void CarriageReturn() { x_ = 0; }
  void LineFeed() {
    started_ = true;
    if (++line_ == kLinesPerCard) EndCard();
  }
  void FormFeed() {
    if (started_) EndCard();
    x_ = 0;
  }
  void Condensed(bool on) { condensed_ = on; }
  void Control(unsigned char byte) { Drop(Dropped::Kind::kControlByte, byte); }

  Layout Finish() {
    if (started_) EndCard();
    return std::move(layout_);
  }

 private:
  static int Width(const TextRun& run) {
    return static_cast<int>(run.text.size()) * (run.condensed ? kCondensedPitch : kNormalPitch);
  }
  void EndCard() {
    layout_.cards.push_back(std::move(card_));
    card_ = Card{};
    line_ = 0;
    started_ = false;
  }
  void Drop(Dropped::Kind kind, int byte) {
    const int card = static_cast<int>(layout_.cards.size()) + 1;
    auto& d = layout_.dropped;
    if (!d.empty() && d.back().card == card && d.back().line == line_ + 1 && d.back().kind == kind &&
        d.back().byte == byte) {
      ++d.back().count;
      return;
    }
    d.push_back({card, line_ + 1, kind, byte, 1});
  }

  Layout layout_;
  Card card_;
  int line_ = 0;
  int x_ = 0;
  bool condensed_ = false;
  bool started_ = false;  // anything printed or fed on this card
};

}  // namespace

Layout LayOut(std::string_view stream) {
  Carriage carriage;
  for (char c : stream) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte != 127) {
      carriage.Print(c);
    } else if (c == '\r') {
      carriage.CarriageReturn();
    } else if (c == '\n') {
      carriage.LineFeed();
    } else if (c == kFormFeed) {
      carriage.FormFeed();
    } else if (c == kCondensedOn || c == kCondensedOff) {
      carriage.Condensed(c == kCondensedOn);
    } else {
      carriage.Control(byte);
    }
  }
  return carriage.Finish();
}

std::string DescribeDropped(const Dropped& d) {
  std::string where = "card " + std::to_string(d.card) + ", line " + std::to_string(d.line) + ": ";
  if (d.kind == Dropped::Kind::kPastTheEdge) {
    return where + std::to_string(d.count) + (d.count == 1 ? " character" : " characters") +
           " past the card's edge dropped";
  }
  static const char* const kHex = "0123456789ABCDEF";
  const std::string hex = {kHex[d.byte >> 4], kHex[d.byte & 15]};
  return where + "control byte 0x" + hex + " dropped" + (d.count > 1 ? " " + std::to_string(d.count) + " times" : "");
}

}  // namespace preview
