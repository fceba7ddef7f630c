// KVFIND's ways out while a list is held: a printer or a drive that stays
// bad leads back to the search menu with the changes still in memory, on a
// dialog blanked before it says so, and leaving the list still asks.
#include "tests/find/find_fixture.h"

namespace {

const std::string kEmptyLine = FindTest::Line(std::vector<std::string>(10, ""));

class FindWayOut : public FindTest {
 protected:
  FindWayOut() { WriteData("LIST1", List(3)); }

  // Record 1 deleted in memory from the listing, then record 2 printed on
  // a printer that keeps failing: the dialog three times, Enter each time.
  void PrinterGivenUpWithADeletion() {
    vm.machine.printer.UseCommand({"false"});
    Open("LIST1");
    Press(keys::kAlt2);
    Keys("dm");
    Keys("p");
    // Each Enter waits for its dialog: while the command runs, keys typed
    // are looked at for Esc only.
    for (int dialog = 0; dialog < 3; ++dialog) {
      vm.backend.Idle(0);
      Keys("\r");
    }
    vm.backend.Idle(0);
  }
  // The stop at which the way out was told.
  const Stop* WayOutStop(const std::string& text) const {
    for (const Stop& s : vm.backend.stops)
      if (s.Text(10, 15, static_cast<int>(text.size())) == text) return &s;
    return nullptr;
  }
  static std::string WithoutRecord1() { return CountLine(3) + kEmptyLine + Numbered(2) + Numbered(3); }
};

TEST_F(FindWayOut, APrinterGivenUpLeadsToTheSearchMenuWithTheDeletionHeld) {
  PrinterGivenUpWithADeletion();
  Run();
  const Stop* told = WayOutStop(" RETURNING TO THE SEARCH MENU ");
  ASSERT_NE(told, nullptr);
  EXPECT_EQ(told->Text(10, 46, 34), std::string(34, ' ')) << "nothing of the printer dialog behind the message";
  EXPECT_EQ(told->Text(13, 1, 80), std::string(80, ' '));
  EXPECT_EQ(told->Text(16, 1, 80), std::string(80, ' '));
  EXPECT_FALSE(vm.backend.EverShown(10, 15, " RETURNING TO THE ROUTINE MENU "));
  EXPECT_TRUE(OnSearchMenu());
  EXPECT_TRUE(Reads(20, 35, "  CORRECTED RECORDS HAVE NOT BEEN SAVED. "));
  EXPECT_EQ(ReadData("LIST1"), List(3));
}

// Every way the user then takes off the list asks first; S writes the
// deletion, N leaves the file as it was.
TEST_F(FindWayOut, LeavingTheListAfterThePrinterGaveUpAsksFirst) {
  struct Case {
    const char* name;
    Key leave;
    char answer;
    bool written;
  };
  const Case cases[] = {
      {"0, then S", Key::Char('0'), 's', true},
      {"Alt+6, then S", keys::kAlt6, 's', true},
      {"0, then N", Key::Char('0'), 'n', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteData("LIST1", List(3));
    PrinterGivenUpWithADeletion();
    Press(c.leave);
    Keys(std::string(1, c.answer));
    Run();
    EXPECT_TRUE(vm.backend.EverShown(5, 18, " 1 RECORDS HAVE BEEN CHANGED IN FILE LIST1"));
    EXPECT_EQ(ReadData("LIST1"), c.written ? WithoutRecord1() : List(3));
  }
}

// A save from the search menu on a drive that stays not ready: after the
// second try in vain the way out, told on its own, and the list waits.
TEST_F(FindWayOut, ADriveThatStaysNotReadyDuringASaveLeadsBackToTheSearchMenu) {
  vm.machine.disk.Faults().Add(Fault{DeviceOp::kOpenWrite, 71, 0, 3, "LIST1"});
  Open("LIST1");
  Press(keys::kAlt5);
  Keys("1");
  Answer("1");
  Keys("m0");
  Keys("s\r\r\r");
  Run();
  const Stop* told = WayOutStop(" RETURNING TO THE SEARCH MENU ");
  ASSERT_NE(told, nullptr);
  EXPECT_EQ(told->Text(13, 1, 80), std::string(80, ' '));
  EXPECT_TRUE(OnSearchMenu());
  EXPECT_TRUE(Reads(20, 35, "  CORRECTED RECORDS HAVE NOT BEEN SAVED. "));
  EXPECT_EQ(ReadData("LIST1"), List(3));

  vm.machine.disk.Faults().Add(Fault{DeviceOp::kOpenWrite, 71, 0, 3, "LIST1"});
  Open("LIST1");
  Press(keys::kAlt5);
  Keys("1");
  Answer("1");
  Keys("m0");
  Keys("s\r\r\rs");
  Run();
  EXPECT_EQ(ReadData("LIST1"), WithoutRecord1()) << "the drive put right, the same list is saved";
}

}  // namespace
