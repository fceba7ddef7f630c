// The postcard address side and printer lines: the bytes the printer gets,
// the permit centring and the break of over-long lines.
#include <gtest/gtest.h>

#include <string>

#include "cards/address_side.h"

namespace {

// Strings the lines together as one stream, so a comparison also catches a missing or extra line
// end.
std::string Bytes(const std::vector<PrinterLine>& lines, int width) {
  std::string out;
  for (const auto& l : lines) out += l.Bytes(width);
  return out;
}

std::string Pad(std::size_t n) { return std::string(n, ' '); }

TEST(AddressSide, CardBytesAsThePrinterReceivesThem) {
  CardSender sender;
  sender.returnAddress = {"KORA PRESS", "12 ELM ST", "", "", "", "AMES IA 50010"};
  sender.permitStamp = {"BULK RATE", "U.S. POSTAGE PAID", "", "PERMIT NO. 7"};
  AddressRecord r;
  r.firstName = "ANN";
  r.lastName = "SMITH";
  r.address = "4 OAK LANE";
  r.city = "BOONE";
  r.state = "IA";
  r.zipCode = "50036";
  r.nameTitle = "MS.";   // never printed
  r.company = "ACME";    // never printed

  const std::string bar = "---------------------";
  std::string want;
  want += "\x12\r\n";
  // The code byte in front takes no column: the name's 10 characters and 65 blanks fill columns 1
  // to 75, and the box covers 76 to 96.
  want += "\x0f" "KORA PRESS" + Pad(75 - 10) + bar + "\r\n";
  // Between the bars lie 19 columns, 77 to 95. Nine characters leave ten blanks, five on each
  // side.
  want += "12 ELM ST" + Pad(75 - 9) + "|" + Pad(5) + "BULK RATE" + Pad(5) + "|\r\n";  // 9: column 82
  want += Pad(75) + "|" + Pad(1) + "U.S. POSTAGE PAID" + Pad(1) + "|\r\n";             // 17: column 78
  want += Pad(75) + "|" + Pad(19) + "|\r\n";
  want += Pad(75) + "|" + Pad(3) + "PERMIT NO. 7" + Pad(4) + "|\r\n";  // 12: half column down, 80
  want += "AMES IA 50010" + Pad(75 - 13) + bar + "\r\n";
  for (int i = 8; i <= 15; ++i) want += "\r\n";
  want += "\x12\r\n";
  // The three blanks after the name are part of the expected bytes, and trimming them would fail
  // the test.
  want += Pad(19) + "ANN SMITH   \r\n";
  want += "\r\n";
  want += Pad(19) + "4 OAK LANE\r\n";
  want += Pad(19) + "BOONE  IA  50036\r\n";
  for (int i = 21; i <= 24; ++i) want += "\r\n";

  // The width must be at least 96, the column of the right bar, or the box lines would break in
  // two.
  EXPECT_EQ(Bytes(AddressSide(sender, AddresseeOf(r)), kAddressSideWidth), want);
}

TEST(AddressSide, EmptySenderStillDrawsTheBox) {
  AddressRecord r;
  r.lastName = "SMITH";
  const auto card = AddressSide(CardSender{}, AddresseeOf(r));
  ASSERT_EQ(card.size(), 24u);
  EXPECT_EQ(card[1].Bytes(132), "\x0f" + Pad(75) + "---------------------\r\n");
  EXPECT_EQ(card[3].Bytes(132), Pad(75) + "|" + Pad(19) + "|\r\n");
}

// The name's parts that are not empty, one blank between them, at the
// street's column, on the card and on the reply card that goes back.
TEST(AddressSide, TheNameJoinsThePartsThatAreThere) {
  struct Case {
    const char* first;
    const char* last;
    std::string line17;
    std::string replySender;
  } cases[] = {
      {"ANN", "SMITH", Pad(19) + "ANN SMITH   \r\n", "\x0f" "ANN SMITH" + Pad(66)},
      {"", "ACME CORP", Pad(19) + "ACME CORP   \r\n", "\x0f" "ACME CORP" + Pad(66)},
      {"  ", "LEE", Pad(19) + "LEE   \r\n", "\x0f" "LEE" + Pad(72)},
      {"ANN", "", Pad(19) + "ANN   \r\n", "\x0f" "ANN" + Pad(72)},
      {"", "", "\r\n", "\x0f" + Pad(75)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("[") + c.first + "] [" + c.last + "]");
    AddressRecord r;
    r.firstName = c.first;
    r.lastName = c.last;
    EXPECT_EQ(AddressSide(CardSender{}, AddresseeOf(r))[16].Bytes(132), c.line17);
    EXPECT_EQ(AddressSide(ReplyCardSender(r, CardSender{}), {})[1].Bytes(132),
              c.replySender + "---------------------\r\n");
  }
}

TEST(AddressSide, PermitColumns) {
  // The column is 77 plus half the free room, rounded down: 18 characters leave 1, which gives 77,
  // and 2 leave 17, which gives 77 + 8 = 85.
  struct Case {
    std::size_t length;
    int column;
  } cases[] = {{19, 77}, {18, 77}, {17, 78}, {15, 79}, {2, 85}, {1, 86}};
  for (const auto& c : cases) EXPECT_EQ(PermitColumn(c.length), c.column) << c.length;
}

TEST(AddressSide, AnOverlongPermitLineKeepsTheRightBarInPlace) {
  CardSender sender;
  // Thirty characters against 19 columns: the line keeps the first 19, and the bar stays at column
  // 96.
  sender.permitStamp[0] = std::string(30, 'P');
  const auto card = AddressSide(sender, {});
  EXPECT_EQ(card[2].Bytes(132), Pad(75) + "|" + std::string(19, 'P') + "|\r\n");
}

TEST(PrinterLine, BreaksAtTheWidthAndCountsNoColumnForCodes) {
  // The break comes only when a character would pass the width, so 80 fit and the 81st starts a
  // new line. For At, "ABCDEF" stands at column 7, past 3, so X goes to column 3 of the next line
  // behind two blanks; "AB" already stands at 3 and needs none.
  struct Case {
    const char* what;
    PrinterLine line;
    int width;
    std::string bytes;
  } cases[] = {
      {"exactly the width", PrinterLine().Put(std::string(80, 'A')), 80, std::string(80, 'A') + "\r\n"},
      {"one past the width", PrinterLine().Put(std::string(81, 'A')), 80,
       std::string(80, 'A') + "\r\nA\r\n"},
      {"a code is no column", PrinterLine().Code(15).Put(std::string(80, 'A')), 80,
       "\x0f" + std::string(80, 'A') + "\r\n"},
      {"tab past the column goes on the next line", PrinterLine().Put("ABCDEF").At(3, "X"), 80,
       "ABCDEF\r\n  X\r\n"},
      {"tab to the column it stands at", PrinterLine().Put("AB").At(3, "X"), 80, "ABX\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.line.Bytes(c.width), c.bytes) << c.what;
}

}  // namespace
