// The postcard address side: 24 printer lines, the first 16 condensed.
#include "cards/address_side.h"

namespace {
constexpr char kCondensedOn = 15;
constexpr char kCondensedOff = 18;
constexpr int kBoxLeft = 76;
constexpr int kBoxRight = 96;
// 21 dashes reach from column 76 to 96, so the edge covers both bars.
constexpr std::string_view kBoxEdge = "---------------------";
constexpr int kAddresseeColumn = 20;
constexpr std::size_t kAddresseeFirstLine = 17;  // counted from 1
constexpr std::size_t kCardLines = 24;
}  // namespace

CardSender SenderFrom(CommonState& state) {
  CardSender s;
  for (int n = 1; n <= 6; ++n) s.returnAddress[static_cast<std::size_t>(n - 1)] = state.ReturnAddress(n);
  for (int k = 1; k <= 4; ++k) s.permitStamp[static_cast<std::size_t>(k - 1)] = state.PermitStamp(k);
  return s;
}

// The length test comes first because 19 - length is unsigned and would wrap for a longer line. A
// length of 10 gives 9 / 2 = 4 blanks.
int PermitIndent(std::size_t length) { return length >= 19 ? 0 : static_cast<int>(19 - length) / 2; }

int PermitColumn(std::size_t length) { return kBoxLeft + 1 + PermitIndent(length); }

std::string NameLine(const AddressRecord& r) {
  std::string line;
  for (const std::string* part : {&r.firstName, &r.lastName}) {
    // A name of blanks alone counts as empty, but a name that is kept goes in untrimmed.
    if (part->find_first_not_of(' ') == std::string::npos) continue;
    if (!line.empty()) line += ' ';
    line += *part;
  }
  return line;
}

std::vector<std::string> AddresseeOf(const AddressRecord& r) {
  const std::string name = NameLine(r);
  // An empty name stays empty rather than becoming three blanks, so AddressSide leaves its line
  // untouched.
  return {name.empty() ? name : name + "   ", "", r.address, r.city + "  " + r.state + "  " + r.zipCode};
}

CardSender ReplyCardSender(const AddressRecord& r, const CardSender& cardSender) {
  CardSender s;
  s.returnAddress = {NameLine(r), r.address, r.city + "  " + r.state + "  " + r.zipCode, "", "", ""};
  s.permitStamp = cardSender.permitStamp;
  return s;
}

std::vector<std::string> ReplyAddressee(CommonState& state) {
  std::vector<std::string> lines;
  for (int n = 1; n <= 6; ++n) lines.push_back(state.ReplyAddress(n));
  return lines;
}

std::vector<PrinterLine> AddressSide(const CardSender& sender, const std::vector<std::string>& addressee) {
  std::vector<PrinterLine> card(kCardLines);
  // The card before may have left the printer in condensed print.
  card[0].Code(kCondensedOff);
  card[1].Code(kCondensedOn).Put(sender.returnAddress[0]).At(kBoxLeft, kBoxEdge);
  for (std::size_t j = 0; j < 4; ++j) {
    PrinterLine& line = card[2 + j];
    line.Put(sender.returnAddress[1 + j]).At(kBoxLeft, "|");
    // A line longer than the box would push its right bar out of place.
    const std::string permit = sender.permitStamp[j].substr(0, 19);
    // Ten characters start at column 77 + 4 = 81; nineteen fill 77 to 95 and end right before the
    // bar. With no permit text, the next At fills the box with blanks.
    if (!permit.empty()) line.At(PermitColumn(permit.size()), permit);
    line.At(kBoxRight, "|");
  }
  card[6].Put(sender.returnAddress[5]).At(kBoxLeft, kBoxEdge);
  card[15].Code(kCondensedOff);
  // Index 16 + i stays below 24, so a ninth addressee line and those after it are dropped.
  for (std::size_t i = 0; i < addressee.size() && kAddresseeFirstLine - 1 + i < kCardLines; ++i) {
    if (!addressee[i].empty()) card[kAddresseeFirstLine - 1 + i].At(kAddresseeColumn, addressee[i]);
  }
  return card;
}
