// KVSIDE1 on the virtual machine: the message side of a run of cards, the
// number typed or counted from a data file, the reply message for "D".
#include "tests/outside/side_fixture.h"

#include "platform/disk/faults.h"

namespace {

using SideOne = SideTest;

TEST(SideOneRun, PrintsTheNumberOfCardsTypedOrCounted) {
  struct Case {
    const char* type;
    bool fromFile;
  } cases[] = {{"S", false}, {"D", false}, {"S", true}, {"D", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + (c.fromFile ? " counted" : " typed"));
    SideRig rig;
    rig.state.PrintType() = c.type;
    const auto before = rig.vm.machine.common;
    if (c.fromFile) {
      rig.Answer("F");
      rig.Answer("LIST1");
    } else {
      rig.Answer("3");
    }
    rig.Press(keys::kEnter);
    rig.WhilePrinting(3);
    rig.Type("x");
    EXPECT_EQ(rig.RunOne(), "KVMENU");
    EXPECT_EQ(rig.Printed(), PrinterFixture(std::string("side1_") + (*c.type == 'S' ? "single" : "double") + ".prn"));
    if (c.fromFile) {
      EXPECT_TRUE(rig.EverShown(18, 5, "ONE FOR EACH LIVE RECORD OF B:\\MAIL\\LIST1"));
    }
    EXPECT_TRUE(rig.Shows(" 3 OF 3 CARDS PRINTED."));
    EXPECT_EQ(rig.vm.machine.common, before);
  }
}
}  // namespace

namespace {

TEST_F(SideOne, EscAfterTheSecondCardStopsThere) {
  state.PrintType() = "S";
  Answer("3");
  Press(keys::kEnter);
  vm.backend.NothingTyped();
  Type("a");  // typed during the second card: taken away, nothing more
  Press(keys::kEsc);
  Type("x");
  EXPECT_EQ(RunOne(), "KVMENU");
  EXPECT_EQ(Printed(), FirstLines(PrinterFixture("side1_single.prn"), 2 * kCardLines));
  EXPECT_TRUE(Shows(" 2 OF 3 CARDS PRINTED."));
}

TEST_F(SideOne, OutOfPaperOnTheReplyCardPrintsTheFailedLineAgain) {
  state.PrintType() = "D";
  vm.machine.printer.Faults().Add({DeviceOp::kPrint, dos::kOutOfPaper, kCardLines + 2, 2, {}});
  Answer("3");
  Press(keys::kEnter);
  Type("  ");  // the second attempt fails too: the prompt comes back
  WhilePrinting(3);
  Type("x");
  EXPECT_EQ(RunOne(), "KVMENU");
  EXPECT_EQ(Printed(), PrinterFixture("side1_double.prn"));
}

// Nothing is printed without the message of every card printed.
TEST(SideOneRefusal, AnEmptyMessageIsToldAndNothingPrinted) {
  struct Case {
    const char* type;
    bool emptyCard;
    const char* told;
  } cases[] = {
      {"S", true, "THE CARD MESSAGE IS EMPTY: NOTHING IS PRINTED."},
      {"D", true, "THE CARD MESSAGE IS EMPTY: NOTHING IS PRINTED."},
      {"D", false, "THE REPLY MESSAGE IS EMPTY: NOTHING IS PRINTED."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told);
    SideRig rig;
    rig.state.PrintType() = c.type;
    for (int n = 1; n <= 21; ++n) (c.emptyCard ? rig.state.CardMessage(n) : rig.state.ReplyMessage(n)) = "  ";
    rig.Type("x");
    EXPECT_EQ(rig.RunOne(), "KVMENU");
    EXPECT_TRUE(rig.EverShown(11, 17, c.told));
    EXPECT_EQ(rig.Printed(), "");
  }
}

// A single card needs no reply message.
TEST_F(SideOne, SingleCardsPrintWithoutAReplyMessage) {
  state.PrintType() = "S";
  for (int n = 1; n <= 21; ++n) state.ReplyMessage(n).clear();
  Answer("3");
  Press(keys::kEnter);
  WhilePrinting(3);
  Type("x");
  EXPECT_EQ(RunOne(), "KVMENU");
  EXPECT_EQ(Printed(), PrinterFixture("side1_single.prn"));
}

TEST_F(SideOne, ANumberThatIsNoneIsRefusedAndEnterAloneGoesBack) {
  state.PrintType() = "S";
  Answer("0");
  Answer("12X");
  Answer("");
  EXPECT_EQ(RunOne(), "KVMENU");
  EXPECT_TRUE(EverShown(17, 5, "TYPE A NUMBER FROM 1 TO 9999, OR F FOR A DATA FILE."));
  int beeps = 0;
  for (const ToneEvent& t : vm.backend.tones) beeps += t.beep ? 1 : 0;
  EXPECT_EQ(beeps, 2);
  EXPECT_EQ(Printed(), "");
}

// Esc on the ready question changes the number; at the data file prompt it
// goes back to the number.
TEST_F(SideOne, EscGoesBackAPlaceWithoutPrinting) {
  state.PrintType() = "S";
  Answer("3");
  Press(keys::kEsc);
  Answer("F");
  Press(keys::kEsc);
  Press(keys::kEsc);
  EXPECT_EQ(RunOne(), "KVMENU");
  EXPECT_EQ(Printed(), "");
}

}  // namespace
