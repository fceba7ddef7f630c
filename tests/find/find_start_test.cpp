// KVFIND from its start to the search menu: the start screen, the write
// test, the file prompt with the listing, loading, and what loading meets.
#include "format/number_format.h"
#include "datafile/text_store.h"
#include "tests/find/find_fixture.h"

namespace {

using FindStart = FindTest;

TEST_F(FindStart, StartScreenWaitsForTheSpaceBarOrZero) {
  Keys("x1");
  Press(keys::kF1);
  EXPECT_EQ(Run(), kStillWaiting);
  EXPECT_EQ(Log(), std::vector<std::string>{"~X:S=SEARCH/"});
  EXPECT_EQ(Beeps(), 3) << "every other key, extended keys too, beeps";
  EXPECT_TRUE(vm.machine.keyboard.CapsLock());
  EXPECT_TRUE(vm.machine.display.KeyLineHidden());
  EXPECT_TRUE(Reads(1, 20, " DRIVE B: IS THE DEFAULT DATA DRIVE "));
  EXPECT_EQ(At(1, 20).fg, 15);
  EXPECT_EQ(At(1, 20).bg, 1);
  EXPECT_TRUE(Reads(24, 34, "ROUTINE LOADED"));
  EXPECT_EQ(At(24, 34).fg, 15);
  EXPECT_EQ(At(24, 34).bg, 1);
  EXPECT_EQ(vm.machine.display.Fg(), 14);

  Keys("0");
  EXPECT_EQ(Run(), "KVMENU");
  EXPECT_TRUE(Reads(1, 15, " PLEASE STAND BY - I AM RETURNING TO THE MAIN MENU "));
  EXPECT_EQ(At(1, 15).bg, 1);
  EXPECT_EQ(vm.machine.display.Fg(), 15);
  EXPECT_EQ(vm.machine.display.Bg(), 0);
  EXPECT_FALSE(std::filesystem::exists(vm.File("B", "ZYX")));
}

TEST_F(FindStart, TheSpaceBarRunsTheWriteTestAndListsTheDataDirectory) {
  WriteData("LIST1", List(2));
  WriteData("NOTES.MSG", "x\r\n");
  vm.machine.disk.Faults().Add(Fault{DeviceOp::kCreate, 70, 0, 1, "ZYX"});
  Keys(" ");
  Run();
  EXPECT_TRUE(Reads(8, 28, "DISK RITE PROTECTED")) << "the write test held up by a protected disk";
  EXPECT_TRUE(Reads(10, 27, "REMOVE RITE PROTECT TAB"));
  EXPECT_TRUE(Reads(12, 15, " ENTER SPACE BAR WHEN YOU ARE READY TO PROCEED"));
  EXPECT_TRUE(Reads(14, 22, "OR ENTER Q TO ABANDON PROCEEDURE"));

  Keys(" ");
  Run();
  EXPECT_FALSE(std::filesystem::exists(vm.File("B", "ZYX"))) << "the write test removes its file";
  EXPECT_TRUE(Reads(1, 1, std::string(78, ' ')));
  EXPECT_EQ(At(1, 1).bg, 12);
  EXPECT_EQ(At(1, 79).bg, 0);
  EXPECT_TRUE(Reads(3, 1, "B: DRIVE FILES                     ENTER  Q  TO ABANDON THIS FUNCTION"));
  EXPECT_EQ(At(3, 1).fg, 10);
  EXPECT_NE(Text(5, 1, 80).find("LIST1"), std::string::npos) << "the listing begins at row 5";
  EXPECT_FALSE(Shows("NOTES")) << "only names without an extension are listed";
  EXPECT_TRUE(Shows("                        ENTRY                               MAT - FILE NAME.XXX"));
  const int row = vm.machine.display.Row();
  EXPECT_TRUE(Reads(row, 1, " WHAT IS THE NAME AND EXTENSION (IF ANY) OF THE FILE TO BE PRINTED "));
  EXPECT_EQ(At(row, 1).fg, 12);
  EXPECT_EQ(vm.machine.display.Col(), 68) << "the answer is read after the prompt";
}

TEST_F(FindStart, QAtTheWriteTestRestartsWithoutLoading) {
  vm.machine.disk.Faults().Add(Fault{DeviceOp::kCreate, 70, 0, 1, "ZYX"});
  Keys(" xq");
  Run();
  EXPECT_EQ(Beeps(), 1) << "a letter other than Q beeps";
  EXPECT_EQ(CountOf(Log(), "~X:S=SEARCH/"), 2);
  EXPECT_TRUE(Reads(1, 20, " DRIVE B: IS THE DEFAULT DATA DRIVE "));
}

// The loading screen is up for no longer than the reads take; what the user
// meets is the drive dialog, and after the key the read that failed and
// the rest of the file.
TEST_F(FindStart, ADriveNotReadyWhileLoadingRetriesTheReadThatFailed) {
  WriteData("LIST1", List(3));
  vm.machine.disk.Faults().Add(Fault{DeviceOp::kRead, 71, 21, 1, "LIST1"});
  Open("LIST1");
  Run();
  EXPECT_TRUE(Reads(10, 25, " DISK DRIVE NOT READY"));
  EXPECT_TRUE(Reads(13, 25, " CORRECT DISK DRIVE DIFFICULTIES "));
  EXPECT_TRUE(Reads(16, 25, " WHEN READY ENTER RETURN TO CONTINUE"));
  EXPECT_EQ(At(10, 26).fg, 14);

  vm.machine.disk.Faults().Add(Fault{DeviceOp::kRead, 71, 21, 1, "LIST1"});
  Open("LIST1");
  Keys("x");
  Run();
  EXPECT_TRUE(OnSearchMenu());
  EXPECT_TRUE(Reads(14, 4, " 3 "));
}

TEST_F(FindStart, AnEmptyListLoadsAndTheMenuShowsNoRecords) {
  WriteData("EMPTY", CountLine(0));
  Open("EMPTY");
  Run();
  EXPECT_TRUE(OnSearchMenu());
  EXPECT_TRUE(Reads(14, 4, " 0 "));
}

TEST_F(FindStart, TheFilePromptTakesQAsLeavingAndLongerNamesAsNames) {
  WriteData("QUINCY", List(1));
  Keys(" ");
  Answer("q");
  Run();
  EXPECT_EQ(CountOf(Log(), "~X:S=SEARCH/"), 2) << "q restarts";
  Open("QUINCY");
  Run();
  EXPECT_TRUE(OnSearchMenu());
  EXPECT_TRUE(Reads(8, 5, "B:QUINCY"));
}

TEST_F(FindStart, AnEmptyNameBeepsAndAsksAgainOnTheNextLine) {
  WriteData("LIST1", List(1));
  Keys(" \r");
  Run();
  EXPECT_EQ(Beeps(), 1);
  const int row = vm.machine.display.Row();
  const std::string prompt = " WHAT IS THE NAME AND EXTENSION (IF ANY) OF THE FILE TO BE PRINTED ";
  EXPECT_TRUE(Reads(row, 1, prompt));
  EXPECT_TRUE(Reads(row - 1, 1, prompt));
  Answer("  LIST1");
  Run();
  EXPECT_TRUE(OnSearchMenu()) << "blanks before the name are refused, so none is kept";
}

TEST_F(FindStart, TheRootIsTheDataDirectoryWhenThePathIsEmpty) {
  state.DataPath() = "";
  vm.WriteFile(vm.File("B", "ROOTLIST"), List(2));
  Open("ROOTLIST");
  Run();
  EXPECT_TRUE(OnSearchMenu());
  EXPECT_TRUE(Reads(14, 4, " 2 "));
  EXPECT_TRUE(Reads(17, 7, "B:\\ "));
}

// How each failure of loading ends: where the user is taken and what was
// said on the way.
struct LoadFailure {
  const char* name;
  const char* file;  // the file's bytes; nullptr: no such file
  const char* shown;
  int row, col;
  double pause;
  const char* endsAt;  // text standing where the program then waits
};

class FindLoadFailure : public FindTest, public ::testing::WithParamInterface<LoadFailure> {};

TEST_P(FindLoadFailure, GoesThroughTheHandler) {
  const LoadFailure& c = GetParam();
  if (c.file) WriteData("LIST1", c.file);
  Open("LIST1");
  EXPECT_EQ(Run(), kStillWaiting);
  EXPECT_TRUE(vm.backend.EverShown(c.row, c.col, c.shown)) << vm.machine.display.Dump();
  ASSERT_FALSE(vm.backend.pauses.empty());
  EXPECT_EQ(vm.backend.pauses.front(), c.pause);
  EXPECT_EQ(RefusalTones(), 1);
  EXPECT_TRUE(Shows(c.endsAt)) << vm.machine.display.Dump();
  EXPECT_FALSE(OnSearchMenu());
}

INSTANTIATE_TEST_SUITE_P(
    Files, FindLoadFailure,
    ::testing::Values(
        LoadFailure{"Missing", nullptr, "B:LIST1 FILE NOT FOUND ", 1, 1, 4.0, "WHAT IS THE NAME AND EXTENSION"},
        LoadFailure{"ShortOfItsCount", " 3 \r\n\"A\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n",
                    " INPUT PAST END - FILE FORMATION ERROR", 1, 1, 3.0, "PRESS THE SPACE BAR OR 0"},
        // The table has room for 500: the count is refused before any record is read.
        LoadFailure{"CountAbove500", " 501 \r\n", " SUBSCRIPT OUT OF RANGE ", 1, 1, 3.0, "PRESS THE SPACE BAR OR 0"},
        LoadFailure{"CountNotANumber", "MANY\r\n", " TYPE MISMATCH ", 1, 1, 4.0, "WHAT IS THE NAME AND EXTENSION"},
        // More records than the count says: not a list to be rewritten.
        LoadFailure{"MoreThanItsCount", " 1 \r\n\"A\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\nB\r\n",
                    "  DEVICE I/0 ERROR - FILE FORMATION ERROR", 1, 1, 3.0, "PRESS THE SPACE BAR OR 0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FindStart, AMissingFileIsToldOnThePromptUntilTheNextNameIsTyped) {
  Open("NOSUCH");
  Run();
  EXPECT_TRUE(Shows("WHAT IS THE NAME AND EXTENSION"));
  EXPECT_TRUE(Reads(2, 1, "B:NOSUCH FILE NOT FOUND "));
  EXPECT_EQ(vm.machine.display.Col(), 68) << "the cursor waits in the name field";
  Open("NOSUCH");
  Keys("L");
  Run();
  EXPECT_TRUE(Reads(2, 1, std::string(24, ' '))) << "the first key takes it away";
  EXPECT_TRUE(Reads(vm.machine.display.Row(), 68, "L..........."));
}

// A failure of a kind no row names restarts the program at once; the error
// line stands on the start screen until a key is pressed.
TEST_F(FindStart, AFailureWithoutARowIsToldOnTheStartScreen) {
  WriteData("LIST1", List(1));
  vm.machine.disk.Faults().Add(Fault{DeviceOp::kOpenRead, 99, 0, 1, "LIST1"});
  Open("LIST1");
  Run();
  EXPECT_TRUE(Reads(1, 20, " DRIVE B: IS THE DEFAULT DATA DRIVE ")) << "the program started again";
  EXPECT_TRUE(Reads(22, 30, "ERROR  99 IN LINE 20"));
  EXPECT_TRUE(vm.backend.pauses.empty());
}

// A data path the listing can never read would fail on every way back to
// the prompt: the second failure in a row takes the way out instead.
TEST_F(FindStart, AListingThatKeepsFailingLeadsOutOfThePrompt) {
  vm.machine.disk.Faults().Add(Fault{DeviceOp::kList, 64, 0, 2, ""});
  Keys(" 0");
  EXPECT_EQ(Run(), "KVMENU") << "the start screen's keys lead on from there";
  EXPECT_TRUE(vm.backend.EverShown(1, 1, " BAD FILE NAME"));
  EXPECT_TRUE(vm.backend.EverShown(10, 15, " RETURNING TO THE ROUTINE MENU "));
  EXPECT_EQ(CountOf(Log(), "~X:S=SEARCH/"), 2);
}

TEST_F(FindStart, TheRoutineMenuReturnWaitsOnTheStartScreenWithoutItsDriveLine) {
  WriteData("LIST1", " 3 \r\n");
  Open("LIST1");
  Keys(" ");
  Run();
  EXPECT_TRUE(vm.backend.EverShown(10, 15, " RETURNING TO THE ROUTINE MENU "));
  bool waitedBare = false;
  for (const Stop& s : vm.backend.stops)
    waitedBare |= s.Text(21, 25, 24) == "PRESS THE SPACE BAR OR 0" && s.Text(24, 34, 14) != "ROUTINE LOADED" &&
                  s.Text(1, 20, 6) != " DRIVE";
  EXPECT_TRUE(waitedBare);
  EXPECT_TRUE(Shows("WHAT IS THE NAME AND EXTENSION")) << "the space bar goes on to the file prompt";
}

TEST_F(FindStart, AListTooBigForTheMemoryIsNotTaken) {
  // 500 records at their longest: a list KVENTRY could not have written.
  std::string huge = CountLine(500);
  for (int k = 1; k <= 500; ++k) huge += RecordOf(215);
  WriteData("HUGE", huge);
  Open("HUGE");
  Run();
  EXPECT_TRUE(vm.backend.EverShown(1, 1, " OUT OF MEMORY "));
  EXPECT_EQ(Log().back(), "~X:S=SEARCH/") << "back at the start screen's wait";
}

}  // namespace
