// KVENTRY's start screen and the choice of a file: loading an existing one,
// creating a new one, the overwrite question, and the ways back.
#include "tests/entry/entry_fixture.h"

namespace {

using EntryStart = EntryTest;

TEST_F(EntryStart, ShowsTheStartScreenAndZeroHandsBackToTheMenu) {
  // None of these three keys means anything on the start screen. The single log entry below shows
  // that the screen was not drawn again for them, and the empty tone list that they made no sound.
  Keys("x9");
  Press(keys::kF1);
  EXPECT_EQ(Run(), kStillWaiting) << "other keys are ignored";
  EXPECT_EQ(Log(), std::vector<std::string>{"~X:S=ENTER/"});
  EXPECT_TRUE(vm.machine.keyboard.CapsLock());
  EXPECT_TRUE(vm.machine.display.KeyLineHidden());
  EXPECT_TRUE(Reads(23, 34, "ROUTINE LOADED"));
  EXPECT_EQ(At(23, 34).fg, 14);
  EXPECT_EQ(At(23, 34).bg, 4);
  EXPECT_TRUE(Reads(1, 20, "DRIVE B: IS YOUR DEFAULT DATA DRIVE."));
  EXPECT_EQ(At(1, 20).fg, 15);
  EXPECT_EQ(At(1, 20).bg, 1);
  EXPECT_TRUE(vm.backend.tones.empty());

  Keys("0");
  EXPECT_EQ(Run(), "KVMENU");
  EXPECT_TRUE(Reads(23, 14, " PLEASE STAND BY - RETURNING TO THE MAIN KORVELL MENU.. "));
  EXPECT_EQ(At(23, 14).fg, 30);
  EXPECT_EQ(At(23, 14).bg, 4);
  // Fg() and Bg() give the colours in force when the program leaves, not those of a cell: the 30
  // on 4 of the stand-by text must not stay set.
  EXPECT_EQ(vm.machine.display.Fg(), 14);
  EXPECT_EQ(vm.machine.display.Bg(), 0);
}

TEST_F(EntryStart, KeysTypedBeforeTheStartAreDiscarded) {
  // With this flag the scripted keys count as already waiting when the program starts, so the 1
  // has to be thrown away instead of choosing the existing-file prompt.
  vm.backend.scriptIsTypeAhead = true;
  Keys("1");
  EXPECT_EQ(Run(), kStillWaiting);
  EXPECT_EQ(vm.backend.discardedKeys, 1);
  EXPECT_TRUE(Reads(23, 34, "ROUTINE LOADED"));
  // INTAL is the witness because the drive probe on the way to the file prompt leaves it on B: had
  // the 1 been taken, the file would be there.
  EXPECT_FALSE(std::filesystem::exists(vm.File("B", "INTAL"))) << "the 1 typed ahead chose nothing";
}

TEST_F(EntryStart, ExistingFilePromptListsTheDataDirectory) {
  WriteData("LIST1", List(2));
  WriteData("NOTES.MSG", "x\r\n");
  Keys("1");
  EXPECT_EQ(Run(), kStillWaiting);
  EXPECT_TRUE(Reads(23, 31, std::string(17, ' '))) << "the screen was cleared after the stand-by text";
  EXPECT_FALSE(std::filesystem::exists(vm.File("B", "ZYX"))) << "the write test removes its file";
  EXPECT_TRUE(std::filesystem::exists(vm.File("B", "INTAL"))) << "the drive probe leaves its file";
  EXPECT_TRUE(Reads(2, 52, "AVAILABLE MEMORY ="));
  EXPECT_TRUE(Reads(2, 1, "ENTER  Q  TO ABANDON OPERATION"));
  EXPECT_EQ(At(2, 1).fg, 14);
  EXPECT_TRUE(Reads(4, 1, "B: DRIVE DIRECTORY"));
  EXPECT_EQ(At(4, 1).fg, 10);
  EXPECT_TRUE(Shows("LIST1")) << vm.machine.display.Dump();
  EXPECT_FALSE(Shows("NOTES")) << "only names without an extension are listed";
  EXPECT_TRUE(Shows("              ENTRY FORMAT - FILE NAME.EXT"));
  // The prompt's row depends on how long the directory listing is, so it is taken from the cursor,
  // which rests on that line while the program waits. The prompt is 54 characters wide, hence
  // column 55.
  const int row = vm.machine.display.Row();
  EXPECT_TRUE(Reads(row, 1, " .....ENTER THE FILE NAME AND EXTENSION..(IF ANY)..?  "));
  EXPECT_EQ(At(row, 1).fg, 12);
  EXPECT_EQ(vm.machine.display.Col(), 55) << "the answer is read where the prompt ends";
}

TEST_F(EntryStart, LoadingTwelveRecordsBeginsEntryAtThirteen) {
  WriteData("LIST1", List(12));
  Open("LIST1");
  EXPECT_EQ(Run(), kStillWaiting);
  EXPECT_EQ(Log().back(), "~X:S=EDATA/");
  EXPECT_TRUE(Reads(3, 57, " 13 "));
  EXPECT_TRUE(Reads(9, 17, std::string(16, ' '))) << "the form starts from the empty constants";
}

TEST_F(EntryStart, LoadingShowsTheFileAndCountsAndARetryReadsItAgain) {
  WriteData("LIST1", List(3));
  // The count and two records of ten fields read, then the disk answers
  // "protected": the handler writes over row 23 from the cursor and waits.
  vm.machine.disk.Faults().Add(Fault{DeviceOp::kRead, 70, 21, 1, "LIST1"});
  // No key follows the name, so the run stops inside the error handler with the half-finished
  // loading screen still there to be read.
  Open("LIST1");
  Run();
  // The cursor has left the prompt by now, so its row has to be searched for. 0 means not found,
  // and the assertion then stops the test before answerRow + 1 is used.
  const int answerRow = [&] {
    for (int r = 1; r <= 25; ++r)
      if (Text(r, 1, 54) == " .....ENTER THE FILE NAME AND EXTENSION..(IF ANY)..?  ") return r;
    return 0;
  }();
  ASSERT_GT(answerRow, 0);
  EXPECT_TRUE(Reads(answerRow + 1, 10, " HOLD ON WHILE I GET YOUR DATA ! "));
  EXPECT_EQ(At(answerRow + 1, 10).fg, 28);
  EXPECT_TRUE(Reads(23, 28, " LOADED IN TO MEMORY FROM B:LIST1"));
  EXPECT_EQ(At(23, 30).fg, 14);
  // The 22nd read fails, which is the first field of record 3, so the counter stands at 2, the
  // last record read in full.
  EXPECT_TRUE(Reads(23, 5, " 2 "));
  EXPECT_EQ(At(23, 5).fg, 10);

  // The fault of the first run is spent, so it is set again. It fails one read, and the retry
  // after the key finds a working disk: three records load and the next number is 4.
  vm.machine.disk.Faults().Add(Fault{DeviceOp::kRead, 70, 21, 1, "LIST1"});
  Open("LIST1");
  Keys("x");
  Run();
  EXPECT_TRUE(Reads(3, 57, " 4 ")) << "after the key the whole file is read";
}

// The reason of the skipped load stands on the start screen until a key.
TEST_F(EntryStart, AFileTooLongForTheTableIsNotTaken) {
  // The list is well formed and its count is right, so the refusal comes from the length of the
  // table and not from the check of the file's format.
  WriteData("HUGE", List(501));
  Open("HUGE");
  Run();
  EXPECT_FALSE(Contains(Log(), "~X:S=EDATA/"));
  EXPECT_EQ(CountOf(Log(), "~X:S=ENTER/"), 2) << "back at the start screen";
  EXPECT_EQ(ReadData("HUGE"), List(501));
  EXPECT_TRUE(Reads(21, 29, " SUBSCRIPT OUT OF RANGE "));
  EXPECT_EQ(At(21, 29).fg, 14);
  EXPECT_TRUE(Reads(23, 34, "ROUTINE LOADED"));

  vm.machine.commandLog.clear();
  Open("HUGE");
  Keys("x");
  Run();
  EXPECT_TRUE(Reads(21, 29, std::string(24, ' '))) << "a key takes it away";
}

// Records typed for such a file would be saved over what it holds.
TEST_F(EntryStart, AFileThatIsNotAMailingListIsRefusedAndLeftAsItIs) {
  // All three files give a count of 1 and then hold more than the ten fields of one record: lines
  // of text, two further records, or an eleventh field. The first record can be read in each, so
  // it is the data left over that gives the file away.
  std::string message = " 1 \r\n";
  for (int n = 1; n <= 42; ++n) message += "AUTUMN LEAVES, LINE " + std::to_string(n) + "\r\n";
  const std::string elevenFields = CountLine(1) + Line({"A", "", "", "", "", "", "", "", "", "", "K"});
  const std::pair<const char*, std::string> files[] = {
      {"AUTUMN.MSG", message},
      {"SHORTCNT", CountLine(1) + Numbered(1) + Numbered(2) + Numbered(3)},
      {"ELEVEN", elevenFields},
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    vm.machine.commandLog.clear();
    WriteData(name, bytes);
    Open(name);
    EXPECT_EQ(Run(), kStillWaiting);
    // The error screen has been replaced by the start screen when the run stops, so EverShown
    // looks through what was displayed earlier, where Reads would see the last screen.
    EXPECT_TRUE(vm.backend.EverShown(1, 1, "  DEVICE I/0 ERROR - FILE FORMATION ERROR"));
    EXPECT_TRUE(vm.backend.EverShown(10, 15, " RETURNING TO THE ROUTINE MENU "));
    EXPECT_FALSE(Contains(Log(), "~X:S=EDATA/")) << "no records are typed for it";
    EXPECT_EQ(Log().back(), "~X:S=ENTER/") << "back at the start screen";
    EXPECT_EQ(ReadData(name), bytes);
  }
}

TEST_F(EntryStart, AMissingFileIsNamedAndThePromptComesBack) {
  Open("NOSUCH");
  EXPECT_EQ(Run(), kStillWaiting);
  // front() on an empty vector is undefined, so the test has to stop here if the handler never
  // paused.
  ASSERT_FALSE(vm.backend.pauses.empty());
  EXPECT_EQ(vm.backend.pauses.front(), 3.0);
  const int row = vm.machine.display.Row();
  EXPECT_TRUE(Reads(row, 1, " .....ENTER THE FILE NAME AND EXTENSION..(IF ANY)..?  ")) << "the prompt again";
  EXPECT_GE(RefusalTones(), 1) << "the handler's tone";
  EXPECT_TRUE(vm.backend.EverShown(1, 1, "B:NOSUCH FILE NOT FOUND "));
  EXPECT_TRUE(vm.backend.EverShown(10, 25, " RE-ENTER THE FILE NAMES AS SPECIFIED "));
  EXPECT_FALSE(std::filesystem::exists(DataFile("NOSUCH")));

  // The prompt comes back by way of the write test and the drive probe:
  // a protected disk and a drive not ready now show in their turn.
  vm.machine.disk.Faults().Add(Fault{DeviceOp::kCreate, 70, 1, 1, "ZYX"});
  vm.machine.disk.Faults().Add(Fault{DeviceOp::kCreate, 71, 1, 1, "INTAL"});
  Open("NOSUCH");
  // The space answers the write-test dialog, whose retry then succeeds and goes on to the failing
  // drive probe; the x answers the message of that probe.
  Keys(" x");
  EXPECT_EQ(Run(), kStillWaiting);
  EXPECT_TRUE(vm.backend.EverShown(8, 28, "DISK WRITE PROTECTED"));
  EXPECT_TRUE(vm.backend.EverShown(10, 25, " DISK DRIVE NOT READY"));
  const int again = vm.machine.display.Row();
  EXPECT_TRUE(Reads(again, 1, " .....ENTER THE FILE NAME AND EXTENSION..(IF ANY)..?  "));
}

TEST_F(EntryStart, EmptyAnswersBeepOnlyAtTheExistingFilePrompt) {
  Keys("1\r");
  Run();
  EXPECT_EQ(Beeps(), 1);
  EXPECT_TRUE(Reads(2, 52, "AVAILABLE MEMORY =")) << "the prompt screen again";
  EXPECT_EQ(At(4, 1).fg, 10);

  vm.backend.tones.clear();
  Keys("2\r");
  Run();
  EXPECT_EQ(Beeps(), 0);
  const int row = vm.machine.display.Row();
  EXPECT_TRUE(Reads(row, 1, "ENTER THE NAME OF YOUR NEW DATA FILE ??  ")) << "the new-file prompt again";
}

TEST_F(EntryStart, ANewNameThatIsNotThereBeginsWithRecordOne) {
  WriteData("OLD", List(5));
  // OLD is loaded and left in the same run, so five records have been in memory when FRESH is
  // named. A count carried over from them would show 6 instead of 1.
  Open("OLD");
  Answer("END");
  Keys("L");
  Create("FRESH");
  EXPECT_EQ(Run(), kStillWaiting);
  EXPECT_EQ(Log().back(), "~X:S=EDATA/");
  EXPECT_TRUE(Reads(3, 57, " 1 "));
  EXPECT_FALSE(std::filesystem::exists(DataFile("FRESH"))) << "nothing is written before the save";
}

TEST_F(EntryStart, CreatePromptScreen) {
  Keys("2");
  Run();
  // The bar is 79 columns wide: column 80 keeps background 0.
  EXPECT_TRUE(Reads(1, 1, std::string(79, ' ')));
  EXPECT_EQ(At(1, 1).bg, 4);
  EXPECT_EQ(At(1, 80).bg, 0);
  EXPECT_TRUE(Reads(2, 1, "B:DRIVE DIRECTORY"));
  EXPECT_EQ(At(2, 1).fg, 10);
  EXPECT_TRUE(Reads(2, 30, "ENTER  Q  TO ABANDON THIS FUNCTION"));
  EXPECT_EQ(At(2, 30).fg, 14);
  EXPECT_TRUE(Shows("                  ENTRY FORMAT - FILE NAME.EXT"));
  EXPECT_TRUE(Shows("                  YOU ARE CREATING A NEW FILE"));
  EXPECT_EQ(vm.machine.display.Col(), 42);
}

TEST_F(EntryStart, AnExistingNameAsksTheOverwriteQuestion) {
  WriteData("LIST1", List(2));
  Create("LIST1");
  Run();
  EXPECT_TRUE(Reads(1, 1, "B:LIST1 FOUND ON DATA DISK."));
  EXPECT_EQ(At(1, 1).fg, 14);
  EXPECT_EQ(At(2, 1).bg, 1);
  EXPECT_TRUE(Reads(2, 30, "ENTER  Q  TO ABANDON THIS FUNCTION"));
  EXPECT_EQ(At(2, 30).bg, 1);
  EXPECT_TRUE(Reads(3, 1, "B:DRIVE DIRECTORY"));
  EXPECT_TRUE(Reads(3, 50, "ENTRY FORMAT - FILE NAME.EXT"));
  EXPECT_NE(Text(5, 1, 80).find("LIST1"), std::string::npos) << "the listing begins at row 5";
  EXPECT_TRUE(Shows("DO YOU WISH TO OVERWRITE THE DISK FILE B:LIST1.. Y OR N..(Q TO QUIT)"));
}

// Each run starts the program afresh from the start screen.
TEST_F(EntryStart, AnotherNameForTheFileCanNameAnotherExistingFile) {
  WriteData("LIST1", List(2));
  WriteData("LIST2", List(2));
  Keys("2LIST1\rN\r");  // an empty answer asks again for the same file
  Run();
  EXPECT_TRUE(Reads(1, 1, "B:LIST1 FOUND ON DATA DISK."));
  EXPECT_FALSE(Shows("BY WHAT NAME"));
  // At the overwrite question x works like N and asks for another name. LIST2 exists as well, so
  // the question comes again, now for that file.
  Keys("2LIST1\rxLIST2\r");
  Run();
  EXPECT_TRUE(Reads(1, 1, "B:LIST2 FOUND ON DATA DISK."));
  Keys("2LIST1\rNLIST3\r");
  Run();
  EXPECT_EQ(Log().back(), "~X:S=EDATA/");
  EXPECT_TRUE(Reads(3, 57, " 1 "));
}

TEST_F(EntryStart, TheSavedByWhatNamePromptFollowsTheQuestion) {
  WriteData("LIST1", List(2));
  Create("LIST1");
  Keys("N");
  Run();
  const int row = vm.machine.display.Row();
  EXPECT_TRUE(Reads(row, 1, "BY WHAT NAME WITH THIS DATA FILE BE SAVED.. "));
  EXPECT_EQ(At(row, 1).fg, 10);
  EXPECT_TRUE(Reads(row - 1, 1, std::string(80, ' '))) << "an empty line before it";
}

// A name that cannot be written would only fail at the save, after every
// record had been typed, and the records could not be reached again. Only a
// missing file counts as "not there"; any other failure goes to the main
// handler before entry begins.
struct UnusableName {
  const char* name;
  const char* typed;
  double pause;               // the handler's pause before it resumes
  const char* resumedScreen;  // the text the place resumed at shows
};

class EntryUnusableNewName : public EntryTest, public ::testing::WithParamInterface<UnusableName> {};

TEST_P(EntryUnusableNewName, IsReportedBeforeAnythingIsTyped) {
  // A directory of that name is neither a missing file nor one that can be written, which makes it
  // the case that must not pass for a new name.
  std::filesystem::create_directories(DataFile("SUB"));
  Create(GetParam().typed);
  EXPECT_EQ(Run(), kStillWaiting);
  EXPECT_FALSE(Contains(Log(), "~X:S=EDATA/"));
  // The whole list is compared, so the handler must have paused exactly once: the failure is met
  // at the name, not again later.
  EXPECT_EQ(vm.backend.pauses, std::vector<double>{GetParam().pause});
  EXPECT_TRUE(Shows(GetParam().resumedScreen));
}

// Eleven characters are too long for a DOS file name, so the handler takes the file-name return,
// with 3 seconds and the create prompt again. The directory is another kind of failure and takes
// the way out, with 2 seconds and the start screen.
INSTANTIATE_TEST_SUITE_P(
    Names, EntryUnusableNewName,
    ::testing::Values(UnusableName{"BadName", "TOOLONGNAME", 3.0, "ENTER THE NAME OF YOUR NEW DATA FILE ??"},
                      UnusableName{"Directory", "SUB", 2.0, "ROUTINE LOADED"}),
    [](const auto& info) { return std::string(info.param.name); });

// The file-name return goes back to the prompt the name was typed at: after
// a bad new name, the next new name begins a new list.
TEST_F(EntryStart, ABadNameAtCreateLeadsBackToCreate) {
  Create("TOOLONGNAME");
  // This answer goes to whichever prompt the handler came back to. At the existing-file prompt
  // FRESH would be reported as not found, which is what the second EverShown rules out.
  Answer("FRESH");
  EXPECT_EQ(Run(), kStillWaiting);
  EXPECT_TRUE(vm.backend.EverShown(1, 1, " BAD FILE NAME"));
  EXPECT_FALSE(vm.backend.EverShown(1, 1, "B:FRESH FILE NOT FOUND "));
  EXPECT_EQ(Log().back(), "~X:S=EDATA/");
  EXPECT_TRUE(Reads(3, 57, " 1 "));

  // And a bad name at the existing-file prompt still leads back there.
  Keys("END");
  Press(keys::kEnter);
  Keys("L");
  Open("TOOLONGNAME");
  EXPECT_EQ(Run(), kStillWaiting);
  EXPECT_TRUE(Shows(" .....ENTER THE FILE NAME AND EXTENSION..(IF ANY)..?  "));
}

// A data path that can never be listed fails on the way to the prompt each
// time: the second time the handler leads back to the start screen, from
// where "0" returns to the menu.
TEST_F(EntryStart, AnImpossibleDataPathIsLeftWithAFewKeys) {
  for (const char* path : {"TOOLONGNAME", "..\\.."}) {
    SCOPED_TRACE(path);
    vm.backend.pauses.clear();
    state.DataPath() = path;
    // Two keys are enough because nothing is asked in between: the 1 fails at the listing, the
    // return to the prompt fails there again, and the 0 is then read by the start screen.
    Keys("1");
    Keys("0");
    EXPECT_EQ(Run(), "KVMENU");
    EXPECT_TRUE(vm.backend.EverShown(1, 1, " BAD FILE NAME"));
    EXPECT_TRUE(vm.backend.EverShown(10, 25, " RE-ENTER THE FILE NAMES AS SPECIFIED "));
    EXPECT_TRUE(vm.backend.EverShown(10, 15, " RETURNING TO THE ROUTINE MENU "));
    EXPECT_EQ(vm.backend.pauses, (std::vector<double>{3, 2})) << "once to the prompt, then out";
  }
}

TEST_F(EntryStart, AWriteProtectedDiskOpensTheWriteTestDialog) {
  vm.machine.disk.Faults().Add(Fault{DeviceOp::kCreate, 70, 0, 1, "ZYX"});
  Keys("1");
  Run();
  EXPECT_TRUE(Reads(8, 28, "DISK WRITE PROTECTED"));
  EXPECT_TRUE(Reads(10, 27, "OR DATA DRIVE IS NOT READY"));
  EXPECT_TRUE(Reads(12, 27, "CORRECT DRIVE DIFFICULTIES"));
  EXPECT_TRUE(Reads(14, 16, " ENTER SPACE BAR WHEN YOU ARE READY TO PROCEED"));
  EXPECT_TRUE(Reads(16, 24, "OR ENTER Q TO ABANDON PROCEEDURE."));
}

TEST_F(EntryStart, AtTheWriteTestALetterBeepsAndSpaceGoesOn) {
  vm.machine.disk.Faults().Add(Fault{DeviceOp::kCreate, 70, 0, 1, "ZYX"});
  // The fault fails one creation, so the x must not use up the retry: it beeps and the dialog
  // stays, and the space then creates ZYX successfully.
  Keys("1x ");
  Run();
  EXPECT_EQ(Beeps(), 1);
  EXPECT_TRUE(Reads(2, 52, "AVAILABLE MEMORY =")) << "the test was retried and the prompt follows";
  EXPECT_FALSE(std::filesystem::exists(vm.File("B", "ZYX")));
  EXPECT_TRUE(std::filesystem::exists(vm.File("B", "INTAL")));
}

struct QuitCase {
  const char* name;
  const char* keys;  // as the program receives them, Enter as \r
};

class EntryQuitAtAPrompt : public EntryTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(EntryQuitAtAPrompt, GoesBackToTheStartScreenWithoutTouchingDataFiles) {
  WriteData("LIST1", List(2));
  const std::string before = ReadData("LIST1");
  Keys(GetParam().keys);
  EXPECT_EQ(Run(), kStillWaiting);
  EXPECT_EQ(CountOf(Log(), "~X:S=ENTER/"), 2);
  EXPECT_EQ(Log().back(), "~X:S=ENTER/");
  EXPECT_TRUE(Reads(23, 34, "ROUTINE LOADED"));
  EXPECT_EQ(ReadData("LIST1"), before);
  // The listing covers the MAIL directory, where the data files are. ZYX and INTAL are written
  // beside it on B and do not count. With one name expected, the unspecified order of the iterator
  // does not matter.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(vm.File("B", "MAIL")))
    names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"LIST1"});
}

// The name prompts take Q as an answer ended by Enter, while the overwrite question reads a single
// key, so its case has no \r after the q. Both letter cases are covered.
INSTANTIATE_TEST_SUITE_P(Prompts, EntryQuitAtAPrompt,
                         ::testing::Values(QuitCase{"ExistingFile", "1q\r"}, QuitCase{"NewFile", "2Q\r"},
                                           QuitCase{"OverwriteQuestion", "2LIST1\rq"},
                                           QuitCase{"SavedByWhatName", "2LIST1\rNq\r"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
