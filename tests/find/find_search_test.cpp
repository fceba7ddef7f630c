// KVFIND's search menu, the selection of records and the match listing:
// the menu's figures and keys, exact and contained searches, ranges, the
// record screen and its keys, the end of the list and the memory checks.
#include "format/number_format.h"
#include "datafile/text_store.h"
#include "tests/find/find_fixture.h"

namespace {

using FindSearch = FindTest;

// Chosen to tell the two modes apart: records 1 to 3 contain SMITH but only the first equals it,
// record 4 differs from it in case alone, and JONES matches none of the criteria used.
const std::string kSmiths = FindTest::CountLine(5) + FindTest::Named("SMITH") + FindTest::Named("SMITHSON") +
                            FindTest::Named("GOLDSMITH") + FindTest::Named("Smith") + FindTest::Named("JONES");

// The free bytes the screens should show: the whole text memory less the cost of the file name,
// the criterion and the records. The criterion's cost comes off even when it is empty, as
// ListLeaving() in the fixture reckons it too.
long FreeAfterLoading(const std::string& fileName, const std::vector<AddressRecord>& records,
                      const std::string& criterion = "") {
  long free = text_store::kSize - text_store::Cost(fileName) - text_store::Cost(criterion);
  for (const auto& r : records) free -= text_store::Cost(r);
  return free;
}

TEST_F(FindSearch, TheMenuShowsTheFileItsFiguresAndTheMode) {
  WriteData("LIST1", List(3));
  Open("LIST1");
  Run();
  ASSERT_TRUE(OnSearchMenu());
  struct Value {
    int row, col;
    std::string text;
    int fg, bg;
  };
  // The same records as in the file, in file order (last name, street, first name and so on), so
  // that their cost can be taken off the expected figure.
  std::vector<AddressRecord> held;
  for (int n = 1; n <= 3; ++n) {
    const std::string k = std::to_string(n);
    held.push_back(
        {"LAST" + k, k + " MAIN ST", "FIRST" + k, "TOWN", "NY", "1000" + k, "555-" + k, "C", "MR", "CO" + k});
  }
  // The bar on row 20 stands while no change is unsaved; the notice that corrected records have
  // not been saved takes the same place. It runs from column 35 to 75, which is why column 76 is
  // checked for a blank below.
  const Value values[] = {
      {8, 5, "B:LIST1", 0, 11}, {11, 4, NumberItem(FreeAfterLoading("LIST1", held)) + "BYTES", 0, 10},
      {14, 4, " 3 ", 0, 6},     {17, 7, "B:\\MAIL\\", 0, 4},
      {20, 15, "OFF", 0, 15},   {20, 35, std::string(41, '\xB2'), 4, 14},
  };
  for (const Value& v : values) {
    EXPECT_TRUE(Reads(v.row, v.col, v.text));
    EXPECT_EQ(At(v.row, v.col).fg, v.fg) << v.row << "," << v.col;
    EXPECT_EQ(At(v.row, v.col).bg, v.bg) << v.row << "," << v.col;
  }
  EXPECT_EQ(At(20, 76).ch, ' ') << "the bar covers 41 columns";
  EXPECT_EQ(vm.machine.display.Fg(), 14);
  EXPECT_EQ(vm.machine.display.Bg(), 0);
}

TEST_F(FindSearch, VSwitchesTheModeAndOtherKeysOnlyBeep) {
  WriteData("LIST1", List(1));
  Open("LIST1");
  Keys("v");
  Run();
  EXPECT_TRUE(Reads(20, 15, "ON "));
  Open("LIST1");
  Keys("vV");
  Keys("x.");
  Press(keys::kF1);
  Press(keys::kAltH);
  Run();
  EXPECT_TRUE(Reads(20, 15, "OFF"));
  EXPECT_EQ(Beeps(), 4);
  // The log runs on over both runs: the first shows the menu on loading and after V, the second on
  // loading and after each of two V's. The four refused keys add nothing.
  EXPECT_EQ(CountOf(Log(), "~X:S=SRSORT/"), 2 + 3) << "V shows the menu again; other keys leave it be";
}

TEST_F(FindSearch, TheModeLastsThroughAnotherFileButNotARestart) {
  WriteData("LIST1", List(1));
  WriteData("LIST2", List(2));
  Open("LIST1");
  Keys("v");
  // Nothing has been changed, so Alt+6 goes to the file prompt without the question about saving,
  // and the next answer is the new file's name.
  Press(keys::kAlt6);
  Answer("LIST2");
  Run();
  EXPECT_TRUE(Reads(8, 5, "B:LIST2"));
  EXPECT_TRUE(Reads(20, 15, "ON ")) << "Alt+6 keeps the mode";
  Open("LIST1");
  // 0 returns to the start screen within the same run, so the second Open() has its space bar and
  // file name read there.
  Keys("v0");
  Open("LIST2");
  Run();
  EXPECT_TRUE(Reads(8, 5, "B:LIST2"));
  EXPECT_TRUE(Reads(20, 15, "OFF")) << "a restart sets it off";
}

// One search of kSmiths. `name` becomes part of the test's name, so it must be unique and hold
// letters, digits or underscores; `listed` also sets how many times the space bar is pressed.
struct SearchCase {
  const char* name;
  bool contained;
  const char* criterion;
  std::vector<int> listed;
};

class FindFieldSearch : public FindTest, public ::testing::WithParamInterface<SearchCase> {};

// Exact and contained matching, upper and lower case distinct.
TEST_P(FindFieldSearch, ListsTheMatchingRecordsInOrder) {
  const SearchCase& c = GetParam();
  WriteData("SMITHS", kSmiths);
  Open("SMITHS");
  if (c.contained) Keys("V");
  Keys("1");
  Answer(c.criterion);
  // One space for each record expected, the last of them running off the end of the list. A record
  // too many would leave the run on the record screen, and the check for the search menu would
  // fail.
  for (std::size_t i = 0; i < c.listed.size(); ++i) Keys(" ");
  Run();
  EXPECT_EQ(Listed(), c.listed);
  EXPECT_TRUE(OnSearchMenu()) << "the end of the list leads back to the menu";
  EXPECT_TRUE(vm.backend.EverShown(15, 20, "LIST COMPLETED - RETURNING TO SEARCH MENU"));
}

// MITHS is found in SMITHSON alone, since GOLDSMITH ends at the H: a contained match may start
// anywhere but needs the whole criterion.
INSTANTIATE_TEST_SUITE_P(Modes, FindFieldSearch,
                         ::testing::Values(SearchCase{"ExactSMITH", false, "SMITH", {1}},
                                           SearchCase{"ContainedSMITH", true, "SMITH", {1, 2, 3}},
                                           SearchCase{"ExactSmith", false, "Smith", {4}},
                                           SearchCase{"ContainedSmith", true, "Smith", {4}},
                                           SearchCase{"ContainedMITHS", true, "MITHS", {2}},
                                           SearchCase{"NoMatch", true, "BROWN", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FindSearch, EachFieldKeyShowsItsPromptAndSearchesItsField) {
  struct Field {
    Key key;
    const char* prompt;
    const char* criterion;  // the value record 2 holds in that field
  };
  // The keys do not follow the order of the fields in the file: 2 searches the first name, which
  // is the third field, and Alt+1 the class code, which is the eighth.
  const Field fields[] = {
      {Key::Char('1'), "LAST NAME TO BE SEARCHED.", "LAST2"},
      {Key::Char('2'), "FIRST NAME TO BE SEARCHED.", "FIRST2"},
      {Key::Char('3'), "TITLE TO BE SEARCHED.", "MS"},
      {Key::Char('4'), "ADDRESS TO BE SEARCHED.", "2 MAIN ST"},
      {Key::Char('5'), "CITY TO BE SEARCHED.", "CITY2"},
      {Key::Char('6'), "STATE TO BE SEARCHED.", "CA"},
      {Key::Char('7'), "ZIP CODE TO BE SEARCHED.", "10002"},
      {Key::Char('8'), "PHONE NUMBER TO BE SEARCHED.", "555-2"},
      {Key::Char('9'), "COMPANY NAME TO BE SEARCHED.", "CO2"},
      {keys::kAlt1, "CLASSIFICATION CODE TO BE SEARCHED. ", "CLASS2"},
  };
  WriteData("LIST", CountLine(3) + Numbered(1) +
                        Line({"LAST2", "2 MAIN ST", "FIRST2", "CITY2", "CA", "10002", "555-2", "CLASS2", "MS", "CO2"}) +
                        Numbered(3));
  // Two runs for each field: the first stops at the prompt, so that its text, colour and cursor
  // can be read, and the second answers it. The cursor waits right behind the prompt: 10 + 25 = 35
  // for the last name.
  for (const Field& f : fields) {
    Open("LIST");
    Press(f.key);
    Run();
    EXPECT_TRUE(Reads(23, 10, f.prompt));
    EXPECT_EQ(At(23, 10).fg, 14);
    EXPECT_EQ(vm.machine.display.Col(), 10 + static_cast<int>(std::string(f.prompt).size()));
    EXPECT_EQ(Log().back(), f.key.IsChar('6') ? "~X:S=STATES/" : "~X:S=SRSORT/") << f.prompt;

    // Listed() goes through all the stops kept so far, so those of earlier runs have to go first.
    vm.backend.stops.clear();
    Open("LIST");
    Press(f.key);
    Answer(f.criterion);
    Keys(" ");
    Run();
    EXPECT_EQ(Listed(), std::vector<int>{2}) << f.prompt;
  }
}

TEST_F(FindSearch, AnEmptyCriterionListsNothing) {
  WriteData("LIST1", List(3));
  Open("LIST1");
  // Just a return at the prompt. The menu is shown once on loading and once more after the empty
  // answer.
  Keys("1\r");
  Run();
  EXPECT_TRUE(OnSearchMenu());
  EXPECT_EQ(CountOf(Log(), "~X:S=SRSORT/"), 2);
  EXPECT_TRUE(Listed().empty());
  EXPECT_EQ(Tones(50), 0) << "no end message";
}

TEST_F(FindSearch, ASearchThatFindsNothingGoesStraightToTheEndMessage) {
  WriteData("LIST1", List(3));
  Open("LIST1");
  Keys("1");
  Answer("NOBODY");
  Run();
  EXPECT_TRUE(Listed().empty());
  ASSERT_EQ(vm.backend.pauses, std::vector<double>{1.0});
  // By the end of the run the menu has replaced the message, so its text and colour are read from
  // the stop recorded at the pause.
  const auto end =
      std::find_if(vm.backend.stops.begin(), vm.backend.stops.end(), [](const Stop& s) { return s.pause; });
  ASSERT_NE(end, vm.backend.stops.end());
  EXPECT_EQ(end->Text(15, 20, 41), "LIST COMPLETED - RETURNING TO SEARCH MENU");
  EXPECT_EQ(end->At(15, 20).fg, 26);
  EXPECT_EQ(Tones(50), 1);
  EXPECT_EQ(vm.backend.tones.back().ticks, 10);
  EXPECT_TRUE(OnSearchMenu());
}

TEST_F(FindSearch, RangesAreKeptWithinTheList) {
  struct Range {
    const char* first;
    const char* last;
    std::vector<int> listed;
  };
  // The list has 5 records. A first number of 0 or -5 starts at record 1, and a last of 99 ends at
  // 5, so 4 to 99 gives 4 and 5. A first above the last, or two empty answers, lists nothing and
  // still leads back to the menu.
  const Range ranges[] = {
      {"2", "4", {2, 3, 4}}, {"7", "3", {}}, {"3", "3", {3}},  {"0", "2", {1, 2}},
      {"4", "99", {4, 5}},   {"", "", {}},   {"-5", "1", {1}},
  };
  WriteData("LIST1", List(5));
  for (const Range& r : ranges) {
    vm.backend.stops.clear();
    Open("LIST1");
    Press(keys::kAlt3);
    Answer(r.first);
    Answer(r.last);
    for (std::size_t i = 0; i < r.listed.size(); ++i) Keys(" ");
    Run();
    EXPECT_EQ(Listed(), r.listed) << r.first << " to " << r.last;
    EXPECT_TRUE(OnSearchMenu()) << r.first << " to " << r.last;
  }
}

TEST_F(FindSearch, TheRangePromptsAndAnAnswerThatIsNoNumber) {
  WriteData("LIST1", List(5));
  Open("LIST1");
  Press(keys::kAlt3);
  Answer("TWO");
  Run();
  EXPECT_TRUE(Reads(23, 10, "FIRST RECORD # OF SERIES TO SEARCH."));
  EXPECT_EQ(At(23, 10).fg, 14);
  EXPECT_EQ(Beeps(), 1) << "a number is asked for again";
  // The prompt's 35 characters start at column 10, so at 45 the cursor is back right behind it,
  // ready for a new answer.
  EXPECT_EQ(vm.machine.display.Col(), 45);
  Open("LIST1");
  Press(keys::kAlt3);
  Answer("2");
  Run();
  EXPECT_TRUE(Reads(23, 55, "LAST RECORD # ."));
  EXPECT_EQ(At(23, 55).fg, 10);
}

TEST_F(FindSearch, AltTwoListsEveryRecordAndAltFourThoseWithoutALastName) {
  // Record 2 has an address but no last name, and record 4 is empty throughout. Alt+4 lists both,
  // whereas an empty answer to the last name prompt lists nothing.
  WriteData("LIST", CountLine(4) + Named("A") + Line({"", "1 ELM", "", "", "", "", "", "", "", ""}) + Named("B") +
                        Line(std::vector<std::string>(10, "")));
  Open("LIST");
  Press(keys::kAlt2);
  Keys("    ");
  Run();
  EXPECT_EQ(Listed(), (std::vector<int>{1, 2, 3, 4}));
  vm.backend.stops.clear();
  Open("LIST");
  Keys("v");  // the mode changes nothing here
  Press(keys::kAlt4);
  Keys("  ");
  Run();
  EXPECT_EQ(Listed(), (std::vector<int>{2, 4}));
}

TEST_F(FindSearch, TheRecordScreenShowsEveryFieldBesideItsLabel) {
  WriteData("LIST", CountLine(1) + Line({"SMITH", "1 MAIN ST", "JOHN", "SPRINGFIELD", "IL", "62701", "555-1234", "VIP",
                                         "DR", "ACME"}));
  Open("LIST");
  Press(keys::kAlt2);
  Run();
  struct Shown {
    int row, col;
    const char* text;
    int fg;
  };
  const long free = FreeAfterLoading(
      "LIST", {{"SMITH", "1 MAIN ST", "JOHN", "SPRINGFIELD", "IL", "62701", "555-1234", "VIP", "DR", "ACME"}});
  EXPECT_TRUE(Reads(1, 10, NumberItem(free) + "BYTES AVAILABLE"));
  EXPECT_EQ(At(1, 10).fg, 14);
  // The labels on rows 6 to 13 are 20 characters long, so their values line up at column 30. The
  // order differs from the file's: the title, ninth in a record, comes right below the names.
  const Shown shown[] = {
      {1, 45, " 0  CORRECTED RECORDS IN MEMORY", 14},
      {3, 1, "RECORD  1 ", 10},
      {5, 1, "LAST NAME----SMITH", 10},
      {5, 30, " FIRST NAME--JOHN", 10},
      {6, 10, "NAME TITLE----------DR", 10},
      {7, 10, "ADDRESS-------------1 MAIN ST", 10},
      {8, 10, "CITY----------------SPRINGFIELD", 10},
      {9, 10, "STATE---------------IL", 10},
      {10, 10, "ZIP CODE------------62701", 10},
      {11, 10, "HOME/BUSINESS PHONE-555-1234", 10},
      {12, 10, "COMPANY-------------ACME", 10},
      {13, 10, "CLASS CODE----------VIP", 10},
      {15, 1, "ENTER SPACE BAR TO CONTINUE ..........OR ENTER ..", 13},
      {17, 10, " Q -- TO RETURN TO SEARCH MENU", 10},
      {19, 10, " P -- TO PRINT A HARD COPY OF THIS RECORD", 14},
      {20, 10, " L--- TO ADDRESS A POSTCARD WITH THIS RECORD", 14},
      {22, 10, " D -- TO DELETE THIS RECORD", 14},
      {23, 10, " C -- TO CORRECT THIS RECORD", 14},
  };
  for (const Shown& s : shown) {
    EXPECT_TRUE(Reads(s.row, s.col, s.text));
    // Several of the texts begin with a blank, so the colour is read from the second character.
    EXPECT_EQ(At(s.row, s.col + 1).fg, s.fg) << s.text;
  }
}

TEST_F(FindSearch, QOnTheFirstOfSeveralGoesBackWithoutTheEndMessage) {
  WriteData("LIST1", List(4));
  Open("LIST1");
  Press(keys::kAlt2);
  Keys("x");
  Press(keys::kRight);
  Keys("q");
  Run();
  EXPECT_EQ(Listed(), std::vector<int>{1});
  EXPECT_EQ(Beeps(), 2) << "other keys beep and the record stays";
  EXPECT_EQ(Tones(50), 0);
  EXPECT_TRUE(vm.backend.pauses.empty());
  EXPECT_TRUE(OnSearchMenu());
}

TEST_F(FindSearch, GoingOnWithLittleMemoryLeadsToTheLowMemoryScreen) {
  // The limit is checked on going on, not on entering the listing: record 1 is still shown with
  // 1500 bytes free, and the space bar then brings the low-memory screen. One byte more, in the
  // second half, and two spaces reach record 3.
  WriteData("BIG", ListLeaving(1500, "BIG"));
  Open("BIG");
  Press(keys::kAlt2);
  Keys(" ");
  Run();
  EXPECT_TRUE(vm.backend.EverShown(11, 4, " 1500 BYTES")) << "the menu showed the figure";
  EXPECT_EQ(Listed(), std::vector<int>{1}) << "at 1500 the listing stops";
  EXPECT_TRUE(Reads(5, 12, " 0 RECORDS HAVE BEEN CHANGED NOT SAVED TO THE DISK FILE."));
  EXPECT_EQ(At(5, 12).fg, 14);
  EXPECT_EQ(At(5, 12).bg, 4);
  EXPECT_TRUE(Reads(8, 18, " 1500  BYTES OF AVAILABLE MEMORY REMAINS"));
  EXPECT_TRUE(Reads(10, 13, "CHANGES IN MEMORY MUST BE SAVED TO DISK OR ABANDONED."));
  EXPECT_TRUE(Reads(13, 13, "SELECT ONE OF THE FOLLOWING OPTIONS."));
  EXPECT_TRUE(Reads(15, 22, "SAVE CHANGES TO THE DATA DISK FILE .......S"));
  EXPECT_TRUE(Reads(17, 22, "ABANDON DATA CHANGES IN MEMORY............N"));

  WriteData("BIG", ListLeaving(1501, "BIG"));
  vm.backend.stops.clear();
  Open("BIG");
  Press(keys::kAlt2);
  Keys("  ");
  Run();
  EXPECT_EQ(Listed(), (std::vector<int>{1, 2, 3})) << "above 1500 it goes on";
}

TEST_F(FindSearch, SavingFromTheMenuRewritesTheFileAndChecksTheMemory) {
  const std::string list = List(3);
  WriteData("LIST1", list);
  // Sets the file's time to the clock's zero point. With nothing changed, the rewrite leaves the
  // same text, so a new time is the one sign that the file was written.
  std::filesystem::last_write_time(DataFile("LIST1"), std::filesystem::file_time_type{});
  Open("LIST1");
  Keys("s");
  Run();
  EXPECT_EQ(ReadData("LIST1"), list);
  EXPECT_NE(std::filesystem::last_write_time(DataFile("LIST1")), std::filesystem::file_time_type{})
      << "the file was written";
  EXPECT_TRUE(OnSearchMenu());
  EXPECT_EQ(CountOf(Log(), "~X:S=SRSORT/"), 2);
  EXPECT_TRUE(Reads(20, 35, std::string(41, '\xB2')));

  // Below 1500 the program starts again, so that the file is loaded afresh.
  WriteData("BIG", ListLeaving(1499, "BIG"));
  // With 1499 bytes free the S ends on the start screen, not on the menu as it did for LIST1.
  Open("BIG");
  Keys("S");
  Run();
  EXPECT_EQ(Log().back(), "~X:S=SEARCH/");
  EXPECT_TRUE(Reads(1, 20, " DRIVE B: IS THE DEFAULT DATA DRIVE "));
}

}  // namespace
