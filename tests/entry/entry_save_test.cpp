// KVENTRY's save of the whole list, the capacity ending, the continuation
// options, and the failures a save meets: full disk, protected disk.
#include "format/number_format.h"
#include "datafile/text_store.h"
#include "tests/entry/entry_fixture.h"

namespace {

using EntrySave = EntryTest;

// A record with every field at its longest: 215 characters.
std::string LongRecord(int n) {
  // The number leads every field but the state, so no two records are alike. The widths are 16 +
  // 28 + 15 + 23 + 2 + 10 + 35 + 46 + 10 + 30 = 215.
  std::string k = std::to_string(n);
  // A full width of X is added before the cut, so the length is exact however many digits the
  // number has: 365 at width 10 gives 365XXXXXXX.
  auto fill = [&](int width) { return (k + std::string(static_cast<std::size_t>(width), 'X')).substr(0, width); };
  return EntryTest::Line({fill(16), fill(28), fill(15), fill(23), "NY", fill(10), fill(35), fill(46), fill(10),
                          fill(30)});
}

TEST_F(EntrySave, FortyLoadedAndThreeAddedAreWrittenAsFortyThree) {
  const std::string old = List(40);
  WriteData("LIST1", old);
  Open("LIST1");
  NamedRecord("A41", "B41");
  NamedRecord("A42", "B42");
  NamedRecord("A43", "B43");
  Answer("END");
  EXPECT_EQ(Run(), kStillWaiting);
  // The loaded records must come back byte for byte, so only the count line is cut from the old
  // text, at the length it has for 40, and the new one is put in front.
  std::string expected = CountLine(43) + old.substr(CountLine(40).size());
  for (int n = 41; n <= 43; ++n) {
    const std::string k = std::to_string(n);
    expected += Line({"A" + k, "", "B" + k, "", "", "", "", "", "", ""});
  }
  EXPECT_EQ(ReadData("LIST1"), expected);
}

TEST_F(EntrySave, EndAtOnceOnANewFileWritesNoRecords) {
  Create("EMPTY");
  Answer("END");
  Run();
  // The bytes are written out here rather than built by CountLine, which pins the format itself:
  // blank, number, blank, CR, LF.
  EXPECT_EQ(ReadData("EMPTY"), " 0 \r\n");
  EXPECT_TRUE(Shows(" CONTINUATION OPTIONS....ENTER YOUR SELECTION.?"));
}

TEST_F(EntrySave, OverwritingWithYAndEndingAtOnceLeavesNoRecords) {
  WriteData("LIST1", List(5));
  Create("LIST1");
  // The name exists already, so a question comes before the form, and y agrees to overwrite the
  // file.
  Keys("y");
  Answer("END");
  Run();
  EXPECT_EQ(ReadData("LIST1"), " 0 \r\n");
}

TEST_F(EntrySave, ANewFileAfterAnotherHoldsOnlyItsOwnRecords) {
  WriteData("OLD", List(5));
  Open("OLD");
  NamedRecord("SIX", "");
  Answer("END");
  // L goes back to the start screen within the same run, so six records were just in memory when
  // FRESH is created. Any that stayed would turn up in its file.
  Keys("L");
  Create("FRESH");
  NamedRecord("ONE", "");
  Answer("END");
  Run();
  EXPECT_EQ(ReadData("FRESH"), CountLine(1) + Line({"ONE", "", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(ReadData("OLD").substr(0, 5), CountLine(6));
}

TEST_F(EntrySave, TheSaveScreenNamesTheFileAndCountsTheRecords) {
  WriteData("LIST1", List(3));
  // A protected disk at the close holds the save screen up for reading.
  vm.machine.disk.Faults().Add(Fault{DeviceOp::kClose, 70, 0, 1, "LIST1"});
  Open("LIST1");
  Answer("END");
  Run();
  EXPECT_TRUE(Reads(19, 10, "FILE ORIGINALLY ENTERED AS"));
  EXPECT_EQ(At(19, 10).fg, 10);
  EXPECT_TRUE(Reads(19, 40, "LIST1"));
  EXPECT_EQ(At(19, 40).fg, 5);
  EXPECT_TRUE(Reads(19, 5, " 3 "));
  EXPECT_TRUE(Reads(21, 10, "IS NOW BEING SAVED AS"));
  EXPECT_TRUE(Reads(21, 40, "LIST1"));
  // The handler's message stands where the cursor stood, after the number.
  EXPECT_TRUE(Reads(23, 8, "DISK RIGHT PROTECTED SAVED TO"));
  EXPECT_EQ(At(23, 30).fg, 14);
  // The number " 3 " fills columns 5 to 7 and the message of 29 characters columns 8 to 36, so
  // after one blank the file name begins at 38.
  EXPECT_TRUE(Reads(23, 38, "B:LIST1 "));
  EXPECT_TRUE(Reads(23, 5, " 3 "));
  EXPECT_EQ(At(23, 5).fg, 10);
}

TEST_F(EntrySave, TheContinuationOptions) {
  WriteData("LIST1", List(1));
  Open("LIST1");
  Answer("END");
  Keys("x");
  Run();
  EXPECT_EQ(Beeps(), 1) << "another key beeps";
  EXPECT_TRUE(Reads(1, 1, "                        PRESENT B: DRIVE FILES    "));
  EXPECT_EQ(At(1, 25).fg, 11);
  EXPECT_TRUE(Shows(" CONTINUATION OPTIONS....ENTER YOUR SELECTION.?"));
  EXPECT_TRUE(Shows("                   (A).......... ADD FURTHER ENTERIES TO B:LIST1"));
  EXPECT_TRUE(Shows("                   (L).......... LOAD A NEW FILE FOR ENTERY ADDITIONS"));
  EXPECT_TRUE(Shows("                   (Q).......... QUIT - RETURN TO THE MAIN KORVELL MENU."));
}

struct ContinuationCase {
  const char* name;
  const char* key;
  std::string ends;        // the hand-over, or still waiting
  std::string lastScreen;  // the last screen command
};

class EntryContinuationKey : public EntryTest, public ::testing::WithParamInterface<ContinuationCase> {};

TEST_P(EntryContinuationKey, LeadsOn) {
  WriteData("LIST1", List(4));
  Open("LIST1");
  Answer("END");
  Keys(GetParam().key);
  // A and Q both leave EDATA as the last screen command, because Q sends none of its own here; the
  // value Run returns tells them apart.
  EXPECT_EQ(Run(), GetParam().ends);
  EXPECT_EQ(Log().back(), GetParam().lastScreen);
}

// The name becomes part of the test's name, so each has to be unique in this list and free of
// blanks.
INSTANTIATE_TEST_SUITE_P(Keys, EntryContinuationKey,
                         ::testing::Values(ContinuationCase{"A", "a", kStillWaiting, "~X:S=EDATA/"},
                                           ContinuationCase{"L", "L", kStillWaiting, "~X:S=ENTER/"},
                                           ContinuationCase{"Q", "q", "KVMENU", "~X:S=EDATA/"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EntrySave, AGoesOnWithTheNextRecordAndTheNextSaveWritesAll) {
  WriteData("LIST1", List(4));
  Open("LIST1");
  Answer("END");
  Keys("A");
  Run();
  EXPECT_TRUE(Reads(3, 57, " 5 "));
  // The first run has saved the same four records again, so the second can load them and go on to
  // a fifth.
  Open("LIST1");
  Answer("END");
  Keys("A");
  NamedRecord("FIVE", "");
  Answer("END");
  Keys("Q");
  EXPECT_EQ(Run(), "KVMENU");
  // The first five characters are the count line for 4; with it replaced, the text is the old four
  // records under the new count.
  EXPECT_EQ(ReadData("LIST1"), List(4).replace(0, 5, CountLine(5)) + Line({"FIVE", "", "", "", "", "", "", "", "", ""}));
  EXPECT_TRUE(Reads(23, 14, " PLEASE STAND BY - RETURNING TO THE MAIN KORVELL MENU.. "));
}

// Long records use the memory up before the table is full; short ones fill
// the table's 500 places first. Either way entry stops before a record.
struct CapacityCase {
  const char* name;
  // Records in the file before it is opened. Both cases hold so many that no further one can
  // begin, so the capacity screen comes up with nothing typed.
  int records;
  bool longRecords;
};

class EntryCapacityEnding : public EntryTest, public ::testing::WithParamInterface<CapacityCase> {};

TEST_P(EntryCapacityEnding, SavesTheListAndAStopsAgain) {
  const CapacityCase& c = GetParam();
  std::string file = CountLine(c.records);
  for (int n = 1; n <= c.records; ++n) file += c.longRecords ? LongRecord(n) : Numbered(n);
  WriteData("BIG", file);
  Open("BIG");
  Run();
  EXPECT_TRUE(Reads(5, 20, "YOU HAVE REACHED TO CAPACITY OFB:BIG."));
  EXPECT_TRUE(Reads(7, 20, "BIGWILL BE SAVED TO THE DEFAULT DRIVE B:"));
  EXPECT_TRUE(Reads(10, 20, "STRIKE ANY KEY TO PROCEED..!!"));
  EXPECT_EQ(At(5, 20).fg, 14);

  // The first run stopped at the capacity screen to read it. This one passes it with a blank, lets
  // the list be saved and picks A.
  Open("BIG");
  Keys(" ");
  Keys("A");
  Run();
  EXPECT_EQ(ReadData("BIG"), file) << "the list is saved whole";
  EXPECT_TRUE(Reads(5, 20, "YOU HAVE REACHED TO CAPACITY OFB:BIG.")) << "A meets the capacity again";
}

// 365 records of 215 characters are 78475 characters of text and use the memory up with 135 places
// still free. The 500 short ones take every place, so there the table is the limit.
INSTANTIATE_TEST_SUITE_P(Limits, EntryCapacityEnding,
                         ::testing::Values(CapacityCase{"LongRecordsFillTheMemory", 365, true},
                                           CapacityCase{"RecordFiveHundredOneStops", 500, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EntrySave, AtCapacityAFailedWriteTestIsRetriedWithSpaceOrAbandonedWithQ) {
  WriteData("BIG", List(500));
  // The write test before the prompt passes; the one at capacity fails.
  vm.machine.disk.Faults().Add(Fault{DeviceOp::kCreate, 70, 1, 1, "ZYX"});
  Open("BIG");
  Keys("x");  // STRIKE ANY KEY
  // The x only beeps. The blank repeats the write test, which passes now because the fault covers
  // a single failure.
  Keys("x ");
  Run();
  EXPECT_TRUE(vm.backend.EverShown(16, 24, "OR ENTER Q TO ABANDON PROCEEDURE."));
  EXPECT_EQ(Beeps(), 1) << "a letter other than Q";
  EXPECT_TRUE(Shows(" CONTINUATION OPTIONS....ENTER YOUR SELECTION.?")) << "Space: the test again, then the save";
  EXPECT_EQ(ReadData("BIG"), List(500));

  vm.machine.disk.Faults().Add(Fault{DeviceOp::kCreate, 70, 1, 1, "ZYX"});
  // One record stands beyond the 500 that the count line names. The table has no place for it, so
  // a save would drop it; finding it afterwards proves that the file was not written.
  WriteData("BIG", List(500) + Numbered(501));
  Open("BIG");
  // The x answers STRIKE ANY KEY and the q answers the failed write test.
  Keys("xq");
  Run();
  EXPECT_EQ(Log().back(), "~X:S=ENTER/") << "Q: the start screen";
  EXPECT_TRUE(Reads(23, 34, "ROUTINE LOADED"));
  EXPECT_EQ(ReadData("BIG"), List(500) + Numbered(501)) << "nothing was saved";
}

TEST_F(EntrySave, FiveHundredTypicalRecordsFitTheStore) {
  RecordTable table;
  AddressRecord typical;
  typical.lastName = "WASHINGTON";
  typical.firstName = "GEORGE";
  typical.address = "1600 PENNSYLVANIA AVENUE";
  typical.city = "WASHINGTON";
  typical.state = "DC";
  typical.zipCode = "20500";
  typical.phone = "202-456-1111";
  typical.classCode = "PRESIDENT";
  typical.nameTitle = "MR";
  typical.company = "EXECUTIVE OFFICE";
  // The sample's fields hold 96 characters. This floor of 135 keeps it from being cut down to a
  // record so small that the result below would mean nothing.
  ASSERT_GE(text_store::Cost(typical), 40 + 95);
  // Places count from 1. Only 499 are filled, because record 500 is the one being typed and is
  // charged separately below.
  for (int n = 1; n <= 499; ++n) table.At(n) = typical;
  table.SetCount(499);
  using text_store::Cost;
  // Besides the table, the store holds the constants, empty here, and the record on the form,
  // taken at its full typed size.
  const long free = text_store::kSize - Cost(table) - Cost(AddressRecord{}) - Cost(typical);
  EXPECT_GE(free - 5000, 1000) << "record 500 can still begin";
}

TEST_F(EntrySave, AFullDiskDuringASaveOfThirtyWritesAllThirtyToTheNewDisk) {
  WriteData("LIST1", List(30));
  // The 10 lets ten writes pass and the 1 fails a single one after them, so the disk fills up in
  // the middle of the list.
  vm.machine.disk.Faults().Add(Fault{DeviceOp::kWrite, 61, 10, 1, "LIST1"});
  Open("LIST1");
  Answer("END");
  Run();
  EXPECT_TRUE(Shows("          DATA DISK FULL")) << vm.machine.display.Dump();
  EXPECT_TRUE(Shows(" PLACE A NEW DATA DISK IN B:DRIVE"));
  EXPECT_TRUE(Shows(" ENTER RETURN WHEN READY TO CONTINUE"));
  EXPECT_EQ(ReadData("LIST1"), List(30)) << "the old file is whole while the dialog waits";

  // The first fault was spent in the run before, so the second run needs its own.
  vm.machine.disk.Faults().Add(Fault{DeviceOp::kWrite, 61, 10, 1, "LIST1"});
  Open("LIST1");
  Answer("END");
  // Enter answers the dialog, and the list is then written from its first record, not from the
  // point of the failure.
  Keys("\r");
  Run();
  EXPECT_EQ(ReadData("LIST1"), List(30));
  EXPECT_TRUE(Shows(" CONTINUATION OPTIONS....ENTER YOUR SELECTION.?"));
}

TEST_F(EntrySave, NewRecordsSurviveAFullDisk) {
  Create("NEW");
  NamedRecord("ONE", "");
  NamedRecord("TWO", "");
  Answer("END");
  // Keys and faults are both only set up here and take effect in Run, so the fault may be added
  // after the keys. One write passes before the disk is full.
  vm.machine.disk.Faults().Add(Fault{DeviceOp::kWrite, 61, 1, 1, "NEW"});
  Keys("x");
  Run();
  EXPECT_EQ(ReadData("NEW"), CountLine(2) + Line({"ONE", "", "", "", "", "", "", "", "", ""}) +
                                 Line({"TWO", "", "", "", "", "", "", "", "", ""}));
}

TEST_F(EntrySave, ASaveAbandonedByTheHandlerKeepsTheListForAnotherSave) {
  Create("NEW");
  NamedRecord("ONE", "");
  Answer("END");
  vm.machine.disk.Faults().Add(Fault{DeviceOp::kOpenWrite, 72, 0, 1, "NEW"});
  Keys("A");  // at the continuation options, after " DISK MEDIA ERROR - BAD DISK"
  // ONE is not typed again: it has to be still in memory after the abandoned save, and the next
  // save must write it together with TWO.
  NamedRecord("TWO", "");
  Answer("END");
  Run();
  EXPECT_TRUE(vm.backend.EverShown(10, 15, " RETURNING TO THE CONTINUATION OPTIONS "));
  EXPECT_EQ(ReadData("NEW"), CountLine(2) + Line({"ONE", "", "", "", "", "", "", "", "", ""}) +
                                 Line({"TWO", "", "", "", "", "", "", "", "", ""}));
}

// A drive that stays not ready: the dialog tries again on any key, and
// after the second try in vain leads to the continuation options, where
// the list waits for a save on a drive put right.
TEST_F(EntrySave, ADriveThatStaysNotReadyLeadsOutAndTheListWaits) {
  Create("NEW");
  NamedRecord("ONE", "");
  Answer("END");
  // The three failures use up the first attempt and both tries after it. The open in the save that
  // follows A then succeeds.
  vm.machine.disk.Faults().Add(Fault{DeviceOp::kOpenWrite, 71, 0, 3, "NEW"});
  Keys("xyz");
  Keys("A");
  // No record is typed after A, so the ONE in the file can only come from the list that was kept.
  Answer("END");
  Run();
  EXPECT_TRUE(vm.backend.EverShown(10, 15, " RETURNING TO THE CONTINUATION OPTIONS "));
  EXPECT_EQ(ReadData("NEW"), CountLine(1) + Line({"ONE", "", "", "", "", "", "", "", "", ""}));
  EXPECT_TRUE(Shows(" CONTINUATION OPTIONS....ENTER YOUR SELECTION.?"));
}

// The drive still gone at the continuation options: their listing fails
// and leads out too, but the options stay, so the list is saved at last.
TEST_F(EntrySave, AListingThatFailsAtTheContinuationKeepsTheOptions) {
  Create("NEW");
  NamedRecord("ONE", "");
  Answer("END");
  vm.machine.disk.Faults().Add(Fault{DeviceOp::kOpenWrite, 72, 0, 1, "NEW"});
  // One listing passes and the next fails, while the fault above makes the save itself fail once.
  // Both are spent by the time END asks for the second save.
  vm.machine.disk.Faults().Add(Fault{DeviceOp::kList, 72, 1, 1, ""});
  Keys("A");
  Answer("END");
  Run();
  EXPECT_EQ(ReadData("NEW"), CountLine(1) + Line({"ONE", "", "", "", "", "", "", "", "", ""}));
  EXPECT_TRUE(Shows(" CONTINUATION OPTIONS....ENTER YOUR SELECTION.?"));
  EXPECT_TRUE(vm.backend.EverShown(10, 15, " RETURNING TO THE CONTINUATION OPTIONS "));
  EXPECT_FALSE(vm.backend.EverShown(10, 15, " RETURNING TO THE ROUTINE MENU ")) << "it never goes there";
}

struct DriveFault {
  const char* name;
  // 70 stands for a protected disk and 71 for a drive not ready; op is the step of the save at
  // which it strikes.
  int code;
  DeviceOp op;
};

class EntrySaveRetried : public EntryTest, public ::testing::WithParamInterface<DriveFault> {};

TEST_P(EntrySaveRetried, AfterAKeyAndNothingIsLost) {
  const DriveFault& f = GetParam();
  Create("NEW");
  NamedRecord("ONE", "");
  Answer("END");
  vm.machine.disk.Faults().Add(Fault{f.op, f.code, 0, 1, "NEW"});
  // One key is enough, as each fault strikes once. A retry that did not start the file over would
  // leave the record doubled or cut short.
  Keys("x");
  Run();
  EXPECT_EQ(ReadData("NEW"), CountLine(1) + Line({"ONE", "", "", "", "", "", "", "", "", ""}));
  EXPECT_TRUE(Shows(" CONTINUATION OPTIONS....ENTER YOUR SELECTION.?"));
}

// The cases cover a failure before anything is written, in the middle of writing, and at the
// close, when the records have already gone out.
INSTANTIATE_TEST_SUITE_P(Faults, EntrySaveRetried,
                         ::testing::Values(DriveFault{"WriteProtectedAtOpen", 70, DeviceOp::kOpenWrite},
                                           DriveFault{"NotReadyAtOpen", 71, DeviceOp::kOpenWrite},
                                           DriveFault{"WriteProtectedWhileWriting", 70, DeviceOp::kWrite},
                                           DriveFault{"NotReadyAtClose", 71, DeviceOp::kClose}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three failed writes: the way out is told on a blanked dialog under the
// error line, and says where it really leads.
TEST_F(EntrySave, ThreeFailedWritesSayTheyLeadToTheContinuationOptions) {
  Create("NEW");
  NamedRecord("ONE", "");
  Answer("END");
  vm.machine.disk.Faults().Add(Fault{DeviceOp::kOpenWrite, 71, 0, 3, "NEW"});
  Keys("xyz");
  Run();
  const std::string told = " RETURNING TO THE CONTINUATION OPTIONS ";
  // The message is gone from the display by the end of the run, so it is looked for among the
  // recorded stops. The pointer stays good because nothing runs after this that could add a stop.
  const Stop* stop = nullptr;
  for (const Stop& s : vm.backend.stops)
    if (s.pause && s.Text(10, 15, static_cast<int>(told.size())) == told) stop = &s;
  ASSERT_NE(stop, nullptr);
  // The error line is 21 characters long, so the whole of it is compared.
  EXPECT_EQ(stop->Text(1, 1, 21), "ERROR  71 IN LINE  60") << "the reason stays above it";
  // Rows 13 and 16 are compared over the full 80 columns, so a remnant of the dialog anywhere in
  // them fails the test.
  EXPECT_EQ(stop->Text(13, 1, 80), std::string(80, ' '));
  EXPECT_EQ(stop->Text(16, 1, 80), std::string(80, ' '));
  EXPECT_FALSE(vm.backend.EverShown(10, 15, " RETURNING TO THE ROUTINE MENU "));
  EXPECT_TRUE(Shows(" CONTINUATION OPTIONS....ENTER YOUR SELECTION.?"));
}

// Records a save never wrote are asked about before Q or another file
// leaves them: S saves them, N lets them go.
TEST_F(EntrySave, LeavingRecordsThatWereNeverSavedAsksFirst) {
  struct Case {
    const char* name;
    std::string leave;  // from the continuation options
    char answer;
    bool saved;
    std::string endsIn;
  };
  const Case cases[] = {
      {"Q, then S", "q", 's', true, kStillWaiting},
      {"Q, then N", "q", 'n', false, "KVMENU"},
      {"L and 2, then S", "l2", 's', true, kStillWaiting},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case leaves NEW on the disk. Without this, the second would meet an existing file
    // and its check that nothing was saved would fail.
    std::filesystem::remove(DataFile("NEW"));
    Create("NEW");
    NamedRecord("ONE", "");
    Answer("END");
    // The save after END fails once and is given up, which leaves one record unsaved. The fault is
    // then spent, so the save chosen with S goes through.
    vm.machine.disk.Faults().Add(Fault{DeviceOp::kOpenWrite, 72, 0, 1, "NEW"});
    Keys(c.leave);
    Keys(std::string(1, c.answer));
    EXPECT_EQ(Run(), c.endsIn);
    EXPECT_TRUE(vm.backend.EverShown(5, 18, " 1 RECORDS HAVE NOT BEEN SAVED TO FILE B:NEW"));
    // Checked in both directions: S must create the file, and N must not leave even an empty one
    // behind.
    EXPECT_EQ(std::filesystem::exists(DataFile("NEW")), c.saved);
    if (c.saved) {
      EXPECT_EQ(ReadData("NEW"), CountLine(1) + Line({"ONE", "", "", "", "", "", "", "", "", ""}));
    }
  }
}

// A list loaded, its file replaced by another tool while records are
// typed: the save asks before it writes over that file.
TEST_F(EntrySave, ASaveOverAFileChangedSinceTheLoadAsksFirst) {
  const std::string added = Line({"NEWMAN", "", "", "", "", "", "", "", "", ""});
  // One record against the two loaded, so the replaced file differs from what the program read.
  const std::string theirs = List(1);
  struct Case {
    const char* name;
    std::string answer;
    std::string list1;
    bool other;
  };
  const Case cases[] = {
      {"R replaces it", "r", CountLine(3) + Numbered(1) + Numbered(2) + added, false},
      {"N keeps the records for another save", "n", theirs, false},
      {"A writes a new file", "aOTHER\r", theirs, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteData("LIST1", List(2));
    // OTHER is written by one case only, so it is removed each time and its presence afterwards
    // belongs to the case just run.
    std::filesystem::remove(DataFile("OTHER"));
    Open("LIST1");
    // The replacement takes its place in the script between the load and the typing, so it happens
    // inside Run. The lambda holds theirs by reference, which is still alive then.
    vm.backend.Meanwhile([&] { vm.ReplaceFile(DataFile("LIST1"), theirs); });
    NamedRecord("NEWMAN", "");
    Answer("END");
    Keys(c.answer);
    Run();
    EXPECT_TRUE(vm.backend.EverShown(5, 18, "THE DISK FILE B:LIST1"));
    EXPECT_EQ(ReadData("LIST1"), c.list1);
    EXPECT_EQ(std::filesystem::exists(DataFile("OTHER")), c.other);
    if (c.other) {
      EXPECT_EQ(ReadData("OTHER"), CountLine(3) + Numbered(1) + Numbered(2) + added);
      // The options now name OTHER, so the list belongs to the new file from here on, while LIST1
      // keeps the other tool's contents.
      EXPECT_TRUE(Shows("(A).......... ADD FURTHER ENTERIES TO B:OTHER"));
    }
    EXPECT_TRUE(Shows(" CONTINUATION OPTIONS....ENTER YOUR SELECTION.?"));
  }
}

}  // namespace

