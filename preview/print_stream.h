// The printer byte stream laid out as a dot-matrix printer puts it on the
// cards: text runs at their places, 24 lines or a form feed to a card.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace preview {

// Places across a card count in 1/120 inch: a character is 12 of them in
// normal print (10 an inch) and 7 condensed (about 17 an inch).
inline constexpr int kUnitsPerInch = 120;
inline constexpr int kNormalPitch = 12;
inline constexpr int kCondensedPitch = 7;
// A postcard, six inches by four: 24 lines at 6 lines an inch.
inline constexpr int kCardWidthUnits = 6 * kUnitsPerInch;
inline constexpr int kCardWidthInches = 6;
inline constexpr int kCardHeightInches = 4;
inline constexpr int kLinesPerCard = 24;
inline constexpr int kLinesPerInch = 6;

// A card the suite prints is about 3 KB (24 lines of at most 132 columns);
// a card of more bytes than this is not a printer stream but a file given
// by mistake (or /dev/zero), and is refused before it can fill memory.
inline constexpr std::size_t kMostBytesPerCard = 64 * 1024;

inline constexpr char kFormFeed = 12;
inline constexpr char kCondensedOn = 15;
inline constexpr char kCondensedOff = 18;

// Characters printed side by side in one pitch, in the PC character set.
struct TextRun {
  int x;  // left edge, in 1/120 inch from the card's left edge
  bool condensed;
  std::string text;
};

struct Card {
  std::vector<std::vector<TextRun>> lines = std::vector<std::vector<TextRun>>(kLinesPerCard);
};

// What could not be placed on a card, counted by card and line (from 1).
struct Dropped {
  int card;
  int line;
  enum class Kind { kControlByte, kPastTheEdge } kind;
  int byte;   // the control byte, for kControlByte
  int count;  // how many bytes of this kind on this line
};

// A stream that is no printer stream: the card and line where it was seen.
class StreamRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Takes the stream piece by piece and hands each card on as soon as it is
// whole, so a run of any length needs the memory of one card. Printable
// bytes are 32 to 255 without 127; CR goes back to the left edge, LF down
// a line, a form feed to the next card (and the left edge), 15 and 18
// switch condensed print on and off. Other control bytes, and characters
// that would land past the card's right edge, are dropped and listed.
class Carriage {
 public:
  using CardSink = std::function<void(const Card&)>;
  using DropSink = std::function<void(const Dropped&)>;
  // `dropped` hears of each line with bytes dropped once the line is done.
  Carriage(CardSink card, DropSink dropped);

  // Throws StreamRefused when a card holds more than kMostBytesPerCard.
  void Feed(std::string_view bytes);
  // Ends the last card if anything was printed or fed on it.
  void Finish();
  int Cards() const { return cards_; }

 private:
  void Print(char c);
  void LineFeed();
  void EndCard();
  void Drop(Dropped::Kind kind, int byte);
  void FlushDropped();

  CardSink cardSink_;
  DropSink dropSink_;
  Card card_;
  std::vector<Dropped> pending_;  // this line's, merged by kind and byte
  std::size_t cardBytes_ = 0;
  int cards_ = 0;
  int line_ = 0;
  int x_ = 0;
  bool condensed_ = false;
  bool started_ = false;  // anything printed or fed on this card
};

// The whole of a short stream at once (the tests' and benchmarks' way).
struct Layout {
  std::vector<Card> cards;
  std::vector<Dropped> dropped;
};
Layout LayOut(std::string_view stream);

// One line for each entry, as "card 2, line 5: 3 characters past the
// card's edge dropped".
std::string DescribeDropped(const Dropped& dropped);

}  // namespace preview
