// KVSIDE2 on the virtual machine: an address side for every live record in
// KVFIND's layout, the reply card for "D", progress, Esc between cards, the
// printer prompt, and the way back to KVMENU with the common state intact.
#include "tests/outside/side_fixture.h"

#include "platform/disk/faults.h"

namespace {

// The file prompt answered with LIST1 and the ready question with Enter.
void PrintList1(SideRig& rig) {
  rig.Answer("LIST1");
  rig.Press(keys::kEnter);
}

using SideTwo = SideTest;

TEST(SideTwoRun, PrintsEveryLiveRecordSkippingTheDeletedOne) {
  for (const char* type : {"S", "D"}) {
    SCOPED_TRACE(type);
    SideRig rig;
    rig.state.PrintType() = type;
    const auto before = rig.vm.machine.common;
    PrintList1(rig);
    rig.WhilePrinting(3);
    rig.Type("x");
    EXPECT_EQ(rig.RunTwo(), "KVMENU");
    EXPECT_EQ(rig.Printed(), PrinterFixture(std::string("side2_") + (*type == 'S' ? "single" : "double") + ".prn"));
    EXPECT_TRUE(rig.EverShown(22, 3, "B:\\MAIL\\LIST1: 3 CARDS TO PRINT, DELETED RECORDS SKIPPED: 1."));
    EXPECT_TRUE(rig.Shows(" 3 OF 3 CARDS PRINTED."));
    EXPECT_EQ(rig.vm.machine.common, before);
  }
}

// Esc typed while a card prints stops the run once the card is done.
TEST_F(SideTwo, EscAfterTheSecondCardStopsThereAndSaysSo) {
  state.PrintType() = "S";
  PrintList1(*this);
  vm.backend.NothingTyped();  // looked for before card 2
  Press(keys::kEsc);          // found before card 3
  Type("x");
  EXPECT_EQ(RunTwo(), "KVMENU");
  EXPECT_EQ(Printed(), FirstLines(PrinterFixture("side2_single.prn"), 2 * kCardLines));
  EXPECT_TRUE(Shows("PRINTING STOPPED WITH ESC."));
  EXPECT_TRUE(Shows(" 2 OF 3 CARDS PRINTED."));
}

// Out of paper on the first card's reply card: the printer prompt, then
// the failed line again, so the paper gets every line once.
TEST_F(SideTwo, OutOfPaperOnTheReplyCardPromptsAndPrintsTheFailedLineAgain) {
  state.PrintType() = "D";
  vm.machine.printer.Faults().Add({DeviceOp::kPrint, dos::kOutOfPaper, kCardLines + 5, 1, {}});
  PrintList1(*this);
  Type("q");  // not an answer: a beep
  Type(" ");
  WhilePrinting(3);
  Type("x");
  EXPECT_EQ(RunTwo(), "KVMENU");
  EXPECT_EQ(Printed(), PrinterFixture("side2_double.prn"));
  EXPECT_TRUE(EverShown(19, 19, "THE PRINTER IS OUT OF PAPER OR NOT READY."));
  EXPECT_TRUE(EverShown(21, 19, "SPACE BAR   TRY AGAIN WHERE IT FAILED"));
  EXPECT_TRUE(EverShown(12, 28, "CARD  1        OF  3")) << "the progress stays in sight above the prompt";
  EXPECT_TRUE(Shows(" 3 OF 3 CARDS PRINTED."));
  int beeps = 0, refusals = 0;
  for (const ToneEvent& t : vm.backend.tones) {
    beeps += t.beep ? 1 : 0;
    refusals += t.hz == 37 && t.ticks == 50 ? 1 : 0;
  }
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(refusals, 1);
}

TEST_F(SideTwo, EscAtThePrinterPromptStopsWithTheCardUnfinished) {
  state.PrintType() = "D";
  const int failing = 3 * kCardLines + 5;  // line 6 of the second card's reply card
  vm.machine.printer.Faults().Add({DeviceOp::kPrint, dos::kOutOfPaper, failing, 1, {}});
  PrintList1(*this);
  WhilePrinting(2);
  Press(keys::kEsc);
  Type("x");
  EXPECT_EQ(RunTwo(), "KVMENU");
  EXPECT_EQ(Printed(), FirstLines(PrinterFixture("side2_double.prn"), failing));
  EXPECT_TRUE(EverShown(12, 28, "CARD  2        OF  3"));
  EXPECT_TRUE(Shows("PRINTING STOPPED; CARD 2 IS UNFINISHED."));
  EXPECT_TRUE(Shows(" 1 OF 3 CARDS PRINTED."));
}

}  // namespace

namespace {

TEST_F(SideTwo, DoubleCardsNeedAReplyAddress) {
  state.PrintType() = "D";
  for (int n = 1; n <= 6; ++n) state.ReplyAddress(n).clear();
  Type("x");
  EXPECT_EQ(RunTwo(), "KVMENU");
  EXPECT_TRUE(EverShown(11, 17, "THE REPLY ADDRESS IS EMPTY: NOTHING IS PRINTED."));
  EXPECT_EQ(Printed(), "");
}

// A name that finds no file, or a file without live records, is told on
// the prompt's screen, and the prompt comes back.
TEST_F(SideTwo, AFileThatCannotBePrintedIsToldAndThePromptComesBack) {
  state.PrintType() = "S";
  vm.WriteFile(vm.File("B", "MAIL\\GONE"), " 1 \r\n\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
  Answer("LIST9");
  Type("x");
  Answer("GONE");
  Press(keys::kEsc);
  EXPECT_EQ(RunTwo(), "KVMENU");
  EXPECT_TRUE(EverShown(10, 15, "B:LIST9 FILE NOT FOUND "));
  EXPECT_TRUE(EverShown(13, 15, " PRESS ANY KEY TO ENTER THE FILE NAME AGAIN "));
  EXPECT_TRUE(EverShown(22, 3, "B:\\MAIL\\GONE HOLDS NO LIVE RECORDS: NOTHING TO PRINT."));
  EXPECT_EQ(Printed(), "");
}

// A data directory whose name the disk refuses fails on every way to the
// prompt; once it comes straight back, the key after it leads to KVMENU.
TEST_F(SideTwo, ADirectoryThatCanNeverBeListedLeadsBackToTheMenu) {
  state.PrintType() = "S";
  state.DataPath() = "MA*L";
  Type("xy");
  EXPECT_EQ(RunTwo(), "KVMENU");
  EXPECT_TRUE(EverShown(10, 15, " BAD FILE NAME"));
  EXPECT_TRUE(EverShown(13, 15, " PRESS ANY KEY TO RETURN TO THE MAIN MENU "));
}

TEST_F(SideTwo, TheListingShowsTheDataFiles) {
  state.PrintType() = "S";
  Press(keys::kEsc);
  EXPECT_EQ(RunTwo(), "KVMENU");
  EXPECT_TRUE(EverShown(6, 3, "B:\\MAIL\\"));
  EXPECT_TRUE(EverShown(7, 3, "LIST1 "));
}

}  // namespace
