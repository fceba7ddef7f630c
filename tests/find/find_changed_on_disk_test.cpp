// KVFIND rewriting a list whose data file another tool has written since
// it was loaded: the question first, then the choice the user made.
#include "tests/find/find_fixture.h"

namespace {

const std::string kEmptyLine = FindTest::Line(std::vector<std::string>(10, ""));

class FindChangedOnDisk : public FindTest {
 protected:
  FindChangedOnDisk() { WriteData("LIST1", List(3)); }

  // LIST1 loaded, replaced on the disk by a list of 2, record 1 deleted in
  // memory, then S on the search menu.
  void SaveOverAChangedFile() {
    Open("LIST1");
    vm.backend.Meanwhile([this] { vm.ReplaceFile(DataFile("LIST1"), List(2)); });
    Press(keys::kAlt5);
    Keys("1");
    Answer("1");
    Keys("m0");
    Keys("s");
  }
  static std::string WithoutRecord1() { return CountLine(3) + kEmptyLine + Numbered(2) + Numbered(3); }
};

TEST_F(FindChangedOnDisk, ASaveOverAFileChangedSinceTheLoadAsksFirst) {
  struct Case {
    const char* name;
    std::string answer;
    std::string list1;  // what LIST1 holds afterwards
    bool other;         // the list went to OTHER
  };
  const Case cases[] = {
      {"R replaces it", "r", WithoutRecord1(), false},
      {"N keeps the list in memory", "n", List(2), false},
      {"A writes another file", "aOTHER\r", List(2), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteData("LIST1", List(3));
    std::filesystem::remove(DataFile("OTHER"));
    SaveOverAChangedFile();
    Keys(c.answer);
    Run();
    EXPECT_TRUE(vm.backend.EverShown(5, 18, "THE DISK FILE B:LIST1"));
    EXPECT_TRUE(vm.backend.EverShown(7, 18, "HAS BEEN CHANGED SINCE IT WAS LOADED.."));
    EXPECT_EQ(ReadData("LIST1"), c.list1);
    EXPECT_EQ(std::filesystem::exists(DataFile("OTHER")), c.other);
    if (c.other) {
      EXPECT_EQ(ReadData("OTHER"), WithoutRecord1());
      EXPECT_TRUE(Reads(8, 5, "B:OTHER")) << "the list is the new file's from now on";
    }
    EXPECT_TRUE(OnSearchMenu());
    const bool saved = c.answer != "n";
    EXPECT_EQ(Reads(20, 35, "  CORRECTED RECORDS HAVE NOT BEEN SAVED. "), !saved);
  }
}

// A file written by the program itself is the one it holds: the next save
// asks nothing. Another file's name that is taken is refused, and so is the
// message probe's own name, which is never a list of the user's.
TEST_F(FindChangedOnDisk, TheOtherFileMustBeNewAndLaterSavesAskNothing) {
  WriteData("TAKEN", List(1));
  SaveOverAChangedFile();
  Keys("aINTAL.MSG\r");
  Keys("TAKEN\r");
  Keys("NEW\r");
  Press(keys::kAlt5);
  Keys("1");
  Answer("2");
  Keys("m0s");
  Run();
  EXPECT_TRUE(vm.backend.EverShown(23, 15, " BAD FILE NAME"));
  EXPECT_FALSE(std::filesystem::exists(DataFile("INTAL.MSG")));
  EXPECT_TRUE(vm.backend.EverShown(23, 15, "  FILE ALREADY EXISTS "));
  EXPECT_EQ(ReadData("TAKEN"), List(1));
  // The script ends with the second S: a question there would have kept
  // the second deletion from the file.
  EXPECT_EQ(ReadData("NEW"), CountLine(3) + kEmptyLine + kEmptyLine + Numbered(3));
  EXPECT_FALSE(Reads(20, 35, "  CORRECTED RECORDS HAVE NOT BEEN SAVED. "));
}

}  // namespace
