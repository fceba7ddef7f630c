// Normal print throughout: a card is six inches, 60 columns, and the
// message editor's lines (28 for the heading, 55 below) fit it.
#include "cards/message_side.h"

namespace {
constexpr char kCondensedOff = 18;
constexpr int kCardColumns = 60;
constexpr std::size_t kHeadingWidth = 28;
constexpr std::size_t kLineWidth = 55;
constexpr int kBodyColumn = 4;
constexpr std::size_t kCardLines = 24;
constexpr std::size_t kHeadingLine = 3;  // counted from 1
constexpr std::size_t kBodyFirstLine = 5;

// A line read from a message file may be longer than the editor makes it or
// hold control bytes; neither may push text off the card or give the
// printer a code.
std::string Printable(const std::string& text, std::size_t width) {
  std::string out = text.substr(0, width);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  return out;
}
}  // namespace

MessageLines CardMessageOf(CommonState& state) {
  MessageLines m;
  for (int n = 1; n <= 21; ++n) m[static_cast<std::size_t>(n - 1)] = state.CardMessage(n);
  return m;
}

MessageLines ReplyMessageOf(CommonState& state) {
  MessageLines m;
  for (int n = 1; n <= 21; ++n) m[static_cast<std::size_t>(n - 1)] = state.ReplyMessage(n);
  return m;
}

bool IsEmptyMessage(const MessageLines& message) {
  for (const auto& line : message)
    if (line.find_first_not_of(' ') != std::string::npos) return false;
  return true;
}

std::vector<PrinterLine> MessageSide(const MessageLines& message) {
  std::vector<PrinterLine> card(kCardLines);
  // The card before may have ended in condensed print.
  card[0].Code(kCondensedOff);
  const std::string heading = Printable(message[0], kHeadingWidth);
  if (!heading.empty()) {
    const int column = 1 + (kCardColumns - static_cast<int>(heading.size())) / 2;
    card[kHeadingLine - 1].At(column, heading);
  }
  for (std::size_t n = 1; n < message.size(); ++n) {
    const std::string line = Printable(message[n], kLineWidth);
    if (!line.empty()) card[kBodyFirstLine - 2 + n].At(kBodyColumn, line);
  }
  return card;
}
