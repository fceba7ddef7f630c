// Readers stop at the most their formats hold: a longer file is refused,
// unread, through the row for a file formation error, and a value longer
// than its field never draws past the field.
#include <gtest/gtest.h>

#include "common/common_state.h"
#include "common/config_record.h"
#include "datafile/data_file.h"
#include "head/header_file.h"
#include "menu/menu_program.h"
#include "notes/message_file.h"
#include "tests/head/head_fixture.h"
#include "tests/notes/notes_fixture.h"

namespace {

constexpr int kLoadItem = 3;

struct ConfigBound {
  const char* what;
  std::string bytes;
  std::string drive;  // before: "D", path before: "OLD"
  std::string path;
};

// "B","PPP...P" CR LF of `size` bytes in all.
std::string RecordOf(std::size_t size) { return "\"B\",\"" + std::string(size - 8, 'P') + "\"\r\n"; }

// A full message file: every line as long as its field, each line telling
// which one it is.
std::string FullMessageFile() {
  std::string bytes = " 1 \r\n";
  for (int i = 0; i < 2 * kMessageLines; ++i) {
    const int n = i % kMessageLines + 1;
    std::string line = (i < kMessageLines ? "CARD " : "REPLY ") + std::to_string(n) + " ";
    line.resize(static_cast<std::size_t>(MessageLineWidth(n)), '=');
    bytes += line + "\r\n";
  }
  return bytes;
}

// A message file of short lines, "LINE 1" to "LINE 42", with line `at`
// (counted over both messages) replaced.
std::string MessageFileWith(int at, const std::string& text) {
  std::string bytes = " 1 \r\n";
  for (int i = 1; i <= 2 * kMessageLines; ++i) bytes += (i == at ? text : "LINE " + std::to_string(i)) + "\r\n";
  return bytes;
}

}  // namespace

TEST(BoundedDataFile, FiveHundredLongestRecordsReadAndAnythingLongerIsRefusedUnread) {
  VirtualMachine vm("B");
  RecordTable table;
  for (int k = 1; k <= RecordTable::kCapacity; ++k)
    for (int i = 1; i <= AddressRecord::kFieldCount; ++i)
      table.At(k).Field(i).assign(static_cast<std::size_t>(FieldMaxLength(i)), static_cast<char>('A' + k % 26));
  table.SetCount(RecordTable::kCapacity);
  WriteDataFile(vm.machine.disk, "B:FULL", table);
  const std::string full = vm.ReadFile(vm.File("B", "FULL"));
  EXPECT_EQ(full.size(), MaxDataFileBytes());
  RecordTable back;
  ReadDataFile(vm.machine.disk, "B:FULL", back);
  EXPECT_EQ(back.Count(), RecordTable::kCapacity);
  EXPECT_EQ(back.At(500), table.At(500));

  vm.WriteFile(vm.File("B", "MORE"), full + "X");
  vm.WriteFile(vm.File("B", "HUGE"), "");
  std::filesystem::resize_file(vm.File("B", "HUGE"), 3ULL << 30);
  for (const char* name : {"B:MORE", "B:HUGE"}) {
    RecordTable kept;
    kept.SetCount(3);
    try {
      ReadDataFile(vm.machine.disk, name, kept);
      ADD_FAILURE() << name << " was read";
    } catch (const DosError& e) {
      EXPECT_EQ(e.code, 57) << name;
    }
    EXPECT_EQ(kept.Count(), 3) << name;
  }
}

TEST(BoundedConfig, ALongerRecordIsUnreadableAndADriveIsOneLetter) {
  const ConfigBound cases[] = {
      {"a 10 MB drive value", "\"" + std::string(10 << 20, 'B') + "\",\"MAIL\"\r\n", "D", ""},
      {"the longest record", RecordOf(kMaxConfigBytes), "B", std::string(kMaxConfigBytes - 8, 'P')},
      {"one byte longer", RecordOf(kMaxConfigBytes + 1), "D", ""},
      {"a drive of two letters", "\"BB\",\"MAIL\"\r\n", "D", "MAIL"},
      {"a drive line without quotes", "BC,MAIL\r\n", "D", "MAIL"},
  };
  for (const auto& c : cases) {
    VirtualMachine vm;
    vm.WriteFile(vm.home() / "CONFIG.DRV", c.bytes);
    std::string drive = "D", path = "OLD";
    ReadConfigRecord(vm.machine.disk, drive, path);
    EXPECT_EQ(drive, c.drive) << c.what;
    EXPECT_EQ(path, c.path) << c.what;
  }
}

TEST(BoundedConfig, KvmenuAsksForTheDriveWhenTheRecordIsTooLong) {
  VirtualMachine vm("B");
  vm.WriteFile(vm.home() / "CONFIG.DRV", "\"" + std::string(10 << 20, 'B') + "\",\"\"\r\n");
  EXPECT_EQ(RunToEnd([&] { return RunMenu(vm.machine); }), kStillWaiting);
  EXPECT_EQ(CommonState(vm.machine.common).DataDrive(), "");
  EXPECT_TRUE(Contains(vm.machine.commandLog, "~X:S=005,(9,1),(16,51),(12,15)/")) << "the drive question";
}

// A data path longer than the status box has room for is cut at the box's
// edge; the frame beside it stays.
TEST(BoundedDisplay, ALongDataPathStaysInsideKvmenusStatusBox) {
  VirtualMachine vm("B");
  std::string path = "MAIL";
  for (int i = 0; i < 10; ++i) path += "\\LEVEL" + std::to_string(i);
  vm.WriteFile(vm.home() / "CONFIG.DRV", "\"B\",\"" + path + "\"\r\n");
  EXPECT_EQ(RunToEnd([&] { return RunMenu(vm.machine); }), kStillWaiting);
  const Display& d = vm.machine.display;
  EXPECT_EQ(d.Text(16, 49, 28), ("B:\\" + path).substr(0, 28));
  for (int col = 77; col <= 80; ++col) EXPECT_NE(d.At(16, col).ch, 'L') << col;
  EXPECT_EQ(d.Text(17, 1, 80).find("LEVEL"), std::string::npos);
}

TEST(BoundedMessageFile, TheLargestLoadsWholeAndOneByteMoreIsRefusedUnread) {
  const std::string full = FullMessageFile();
  ASSERT_EQ(full.size(), MaxMessageFileBytes());
  for (const bool longer : {false, true}) {
    SCOPED_TRACE(longer);
    NotesRig r;
    r.WriteMsg("FILE.MSG", longer ? full + "X" : full);
    r.FillMessages("OLD CARD ", "OLD REPLY ");
    r.state.CardMessageFlag() = "YES";
    r.Choose(kLoadItem).Type("FILE\r");
    EXPECT_EQ(r.Play(), kStillWaiting);
    EXPECT_EQ(r.TonesOf(37, 50), longer ? 1 : 0) << "the load handler's tone";
    if (longer) {
      EXPECT_EQ(CountOf(r.Log(), "~X:S=LOAD/"), 3) << "load screen, the failure's screen, the load screen again";
      EXPECT_TRUE(r.backend.EverShown(18, 20, " FILE FORMATION ERROR")) << "the reason stays readable";
      EXPECT_EQ(r.state.CardMessage(1), "OLD CARD 1") << "refused before a line is read";
      EXPECT_EQ(r.state.CardMessageFlag(), "YES");
    } else {
      EXPECT_EQ(r.state.CardMessage(1).size(), 28u);
      EXPECT_EQ(r.state.ReplyMessage(21).substr(0, 9), "REPLY 21 ");
      EXPECT_EQ(r.state.CardMessageFlag(), "NO");
    }
  }
}

// A line longer than its field is no line the editor wrote: the load stops
// there, with the lines before it taken, as a file cut short would.
// The message fixture under a name of its own, so that the notes room does
// not run these again.
using BoundedNotes = Notes;

TEST_F(BoundedNotes, ALineLongerThanItsFieldStopsTheLoadThere) {
  struct Case {
    int line;  // over both messages: 1 is card line 1, 22 reply line 1
    std::string text;
    bool refused;
  };
  const Case cases[] = {
      {1, std::string(28, 'A'), false},
      {1, std::string(29, 'A'), true},
      {5, std::string(55, 'B'), false},
      {5, std::string(1000, 'B'), true},
      {22, std::string(29, 'C'), true},
      {23, std::string(55, 'C'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    NotesRig r;
    r.FillMessages("OLD CARD ", "OLD REPLY ");
    r.WriteMsg("ODD.MSG", MessageFileWith(c.line, c.text));
    r.Choose(kLoadItem).Type("ODD\r");
    EXPECT_EQ(r.Play(), kStillWaiting);
    EXPECT_EQ(r.TonesOf(37, 50), c.refused ? 1 : 0);
    EXPECT_EQ(r.backend.EverShown(18, 20, " FILE FORMATION ERROR"), c.refused) << "the reason stays readable";
    const int index = c.line - 1;
    auto line = [&](int i) -> std::string& {
      return i < kMessageLines ? r.state.CardMessage(i + 1) : r.state.ReplyMessage(i - kMessageLines + 1);
    };
    if (index > 0) {
      EXPECT_EQ(line(index - 1), c.refused ? (index - 1 < kMessageLines ? "OLD CARD " : "OLD REPLY ") +
                                                 std::to_string((index - 1) % kMessageLines + 1)
                                           : "LINE " + std::to_string(index))
          << "a refused file is taken whole or not at all";
    }
    EXPECT_EQ(line(index), c.refused ? (index < kMessageLines ? "OLD CARD " : "OLD REPLY ") +
                                           std::to_string(index % kMessageLines + 1)
                                     : c.text);
  }
}

// Whatever a hand-over brought, a message line shows only in its field.
TEST_F(BoundedNotes, ALongLineFromTheCommonStateShowsOnlyInItsField) {
  state.CardMessage(1) = std::string(200, 'A');
  state.CardMessage(3) = std::string(200, 'C');
  Enter();
  EXPECT_EQ(Play(), kStillWaiting);
  EXPECT_EQ(Text(3, 21, 28), std::string(28, 'A'));
  EXPECT_NE(At(3, 49).ch, 'A');
  EXPECT_EQ(Text(5, 21, 55), std::string(55, 'C'));
  EXPECT_NE(At(5, 76).ch, 'C') << "the frame stays";
  for (int row : {4, 6}) {
    EXPECT_EQ(Text(row, 1, 80).find("AAA"), std::string::npos) << row;
    EXPECT_EQ(Text(row, 1, 80).find("CCC"), std::string::npos) << row;
  }
}

// Every field at its width and in double quotes is the largest header file
// the reader takes; one byte more is refused before a field is read.
TEST(BoundedHeaderFile, TheLargestLoadsWholeAndOneByteMoreIsRefusedUnread) {
  using namespace header_file;
  auto quotedLine = [](std::span<const int> widths, char fill) {
    std::string line;
    for (std::size_t i = 0; i < widths.size(); ++i)
      line += (i ? ",\"" : "\"") + std::string(static_cast<std::size_t>(widths[i]), fill) + "\"";
    return line + "\r\n";
  };
  const std::string full = CountLine() + quotedLine(HeaderWidths(), 'H') + quotedLine(ReplyWidths(), 'R');
  ASSERT_EQ(full.size(), MaxHeaderFileBytes());
  for (const bool longer : {false, true}) {
    SCOPED_TRACE(longer);
    HeadRig r;
    r.WriteRpl("FILE.RPL", longer ? full + "X" : full);
    r.FillHeader("OLD R", "OLD P");
    r.Choose(3).Type("FILE\r");
    EXPECT_EQ(r.Play(), kStillWaiting);
    EXPECT_EQ(r.TonesOf(37, 50), longer ? 1 : 0) << "the load handler's tone";
    EXPECT_EQ(r.backend.EverShown(18, 20, " FILE FORMATION ERROR"), longer) << "the reason stays readable";
    EXPECT_EQ(r.state.ReturnAddress(1), longer ? "OLD R1" : std::string(kReturnWidth, 'H'));
    EXPECT_EQ(r.state.ReplyAddress(6), longer ? "" : std::string(kReplyWidth, 'R'));
  }
}
