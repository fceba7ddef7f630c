// The printer's carriage as a small state machine: column, line, pitch.
#include "preview/print_stream.h"

#include <algorithm>

namespace preview {
namespace {

// Counts one byte as one character, in the units of `x_`; added to a run's start it gives the
// column where the next character would join it.
int Width(const TextRun& run) {
  return static_cast<int>(run.text.size()) * (run.condensed ? kCondensedPitch : kNormalPitch);
}

}  // namespace

Carriage::Carriage(CardSink card, DropSink dropped) : cardSink_(std::move(card)), dropSink_(std::move(dropped)) {}

// May be called with pieces of any size, as column, line, pitch and the card in hand carry over
// between calls.
void Carriage::Feed(std::string_view bytes) {
  for (char c : bytes) {
    // Counts control bytes too, and only EndCard sets it back, so input that never completes a
    // card is stopped. The pending notes go out before the throw.
    if (++cardBytes_ > kMostBytesPerCard) {
      FlushDropped();
      throw StreamRefused("card " + std::to_string(cards_ + 1) + ", line " + std::to_string(line_ + 1) +
                          ": more than " + std::to_string(kMostBytesPerCard) +
                          " bytes for one card; this is not a printer stream");
    }
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte != 127) {
      Print(c);
    } else if (c == '\r') {
      x_ = 0;
    } else if (c == '\n') {
      LineFeed();
    } else if (c == kFormFeed) {
      // A form feed right after a card filled its last line finds nothing started, and so adds no
      // blank card.
      if (started_) EndCard();
      x_ = 0;
    } else if (c == kCondensedOn || c == kCondensedOff) {
      condensed_ = c == kCondensedOn;
    } else {
      Drop(Dropped::Kind::kControlByte, byte);
    }
  }
}

void Carriage::Finish() {
  if (started_) EndCard();
  FlushDropped();
}

void Carriage::Print(char c) {
  const int pitch = condensed_ ? kCondensedPitch : kNormalPitch;
  // A character that ends exactly at the edge still fits. A dropped one does not move the column,
  // so the same pitch keeps dropping until a carriage return.
  if (x_ + pitch > kCardWidthUnits) {
    Drop(Dropped::Kind::kPastTheEdge, 0);
    return;
  }
  auto& runs = card_.lines[static_cast<std::size_t>(line_)];
  // A run must be contiguous and of one pitch. "AB", a carriage return and "_" give a second run
  // at 0, which keeps the overstrike.
  if (runs.empty() || runs.back().condensed != condensed_ || runs.back().x + Width(runs.back()) != x_) {
    runs.push_back({x_, condensed_, {}});
  }
  runs.back().text += c;
  x_ += pitch;
  started_ = true;
}

void Carriage::LineFeed() {
  FlushDropped();
  // Even an empty line starts a card; the column is left alone, as only a carriage return or form
  // feed resets it.
  started_ = true;
  if (++line_ == kLinesPerCard) EndCard();
}

// Leaves pitch and column as they are: condensed print carries on into the next card until
// switched off.
void Carriage::EndCard() {
  FlushDropped();
  ++cards_;
  cardSink_(card_);
  card_ = Card{};
  cardBytes_ = 0;
  line_ = 0;
  started_ = false;
}

// Merges equal faults on one line: three bytes of 7 become one note with count 3.
void Carriage::Drop(Dropped::Kind kind, int byte) {
  const auto same = std::find_if(pending_.begin(), pending_.end(),
                                 [&](const Dropped& d) { return d.kind == kind && d.byte == byte; });
  if (same != pending_.end()) {
    ++same->count;
  } else {
    pending_.push_back({cards_ + 1, line_ + 1, kind, byte, 1});
  }
}

void Carriage::FlushDropped() {
  for (const Dropped& d : pending_) dropSink_(d);
  pending_.clear();
}

Layout LayOut(std::string_view stream) {
  Layout layout;
  Carriage carriage([&](const Card& card) { layout.cards.push_back(card); },
                    [&](const Dropped& d) { layout.dropped.push_back(d); });
  carriage.Feed(stream);
  carriage.Finish();
  return layout;
}

std::string DescribeDropped(const Dropped& d) {
  std::string where = "card " + std::to_string(d.card) + ", line " + std::to_string(d.line) + ": ";
  if (d.kind == Dropped::Kind::kPastTheEdge) {
    return where + std::to_string(d.count) + (d.count == 1 ? " character" : " characters") +
           " past the card's edge dropped";
  }
  static const char* const kHex = "0123456789ABCDEF";
  // The high four bits pick the first digit and the low four the second: 27 gives 1 and 11, "1B".
  const std::string hex = {kHex[d.byte >> 4], kHex[d.byte & 15]};
  return where + "control byte 0x" + hex + " dropped" + (d.count > 1 ? " " + std::to_string(d.count) + " times" : "");
}

}  // namespace preview
