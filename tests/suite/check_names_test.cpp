// The files of the drive probes and the write test in every program: a
// user's file under one of their names (left by an older version, or made
// elsewhere) comes through every start and screen whole, and no prompt
// saves or makes anything under those names.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "common/common_state.h"
#include "entry/entry_program.h"
#include "find/find_program.h"
#include "head/head_program.h"
#include "menu/menu_program.h"
#include "notes/notes_program.h"
#include "platform/virtual/virtual_machine.h"
#include "tests/support/list_program_fixture.h"
#include "tests/support/program_run.h"

namespace fs = std::filesystem;

namespace {

const std::string kList = " 1 \r\n\"SMITH\",\"1 MAIN ST\",\"ANN\",\"AMES\",\"IA\",\"50010\",\"\",\"\",\"\",\"\"\r\n";

std::string MessageBytes(const std::string& line) {
  std::string bytes = " 1 \r\n";
  for (int n = 1; n <= 42; ++n) bytes += line + std::to_string(n) + "\r\n";
  return bytes;
}

const std::string kHeader = " 1 \r\nKORA PRESS,12 ELM ST,,,,,BULK RATE,,,\r\nANN SMITH,,,,,\r\n";

// Drive B with the data directory `path` (empty: the root), returning to
// the menu's programs as after a first start.
class Rig {
 public:
  explicit Rig(const std::string& path = "MAIL") : vm("AB"), state(vm.machine.common) {
    state.MenuStarted() = kMenuStartedMarker;
    state.DataDrive() = "B";
    state.DataPath() = path;
    vm.machine.library = "KORVELL";
    fs::create_directories(vm.File("B", "MAIL"));
  }
  void Press(std::initializer_list<Key> ks) {
    for (Key k : ks) vm.backend.Press(k);
  }
  void Type(const std::string& text) { vm.backend.Type(text); }
  // Every file of drive B with its bytes, links and folders marked.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(vm.home() / "B")) {
      const std::string name = e.path().lexically_relative(vm.home() / "B").string();
      out[name] = e.is_symlink() ? "@" : e.is_directory() ? "/" : vm.ReadFile(e.path());
    }
    return out;
  }
  bool Said(const std::string& text) const {
    for (const Stop& s : vm.backend.stops)
      for (int row = 1; row <= 25; ++row)
        if (s.Text(row, 1, 80).find(text) != std::string::npos) return true;
    return false;
  }

  VirtualMachine vm;
  CommonState state;
};

constexpr int kLoadItem = 3;
constexpr int kSaveItem = 4;

// The editors' menus put load and save at items 3 and 4.
void ChooseItem(Rig& rig, int item) {
  for (int i = 1; i < item; ++i) rig.Press({keys::kDown});
  rig.Press({keys::kEnter});
}

struct EditorCase {
  const char* program;
  const char* probeFile;  // in the data directory
  std::string bytes;      // a file of the user's under that name
  std::string (*run)(Machine&);
};

const EditorCase kEditors[] = {
    {"KVNOTES", "MAIL/INTAL.MSG", MessageBytes("KEPT LINE "), &RunNotes},
    {"KVHEAD", "MAIL/INTAL.RPL", kHeader, &RunHead},
};

// Opening the load and the save screen probes the drive; a probe file that
// holds bytes is left as it is, and is listed and loaded like any file.
TEST(CheckNames, AnEditorsProbeNeverEmptiesAFileThatHoldsBytes) {
  for (const EditorCase& c : kEditors) {
    SCOPED_TRACE(c.program);
    Rig rig;
    rig.vm.WriteFile(rig.vm.home() / "B" / c.probeFile, c.bytes);
    const auto before = rig.Files();
    ChooseItem(rig, kSaveItem);
    rig.Press({keys::kEsc});
    ChooseItem(rig, kLoadItem);
    rig.Type("INTAL\r");
    RunToEnd([&] { return c.run(rig.vm.machine); });
    EXPECT_EQ(rig.Files(), before);
    if (std::string(c.program) == "KVNOTES") {
      EXPECT_EQ(rig.state.CardMessage(1), "KEPT LINE 1");
      EXPECT_EQ(rig.state.ReplyMessage(21), "KEPT LINE 42");
    } else {
      EXPECT_EQ(rig.state.ReturnAddress(1), "KORA PRESS");
      EXPECT_EQ(rig.state.ReplyAddress(1), "ANN SMITH");
    }
  }
}

// The probe's own name is a bad name at the save prompt, in any case: the
// message or header stays unsaved and the prompt comes back, while the
// empty probe file still fails to load as a file cut short.
TEST(CheckNames, AnEditorsSavePromptRefusesTheProbesName) {
  for (const EditorCase& c : kEditors) {
    for (const char* name : {"INTAL", "intal"}) {
      SCOPED_TRACE(std::string(c.program) + " " + name);
      Rig rig;
      rig.state.CardMessage(1) = "UNSAVED";
      rig.state.ReturnAddress(1) = "UNSAVED";
      ChooseItem(rig, kSaveItem);
      rig.Type(std::string(name) + "\r");
      RunToEnd([&] { return c.run(rig.vm.machine); });
      EXPECT_TRUE(rig.vm.backend.EverShown(18, 20, " BAD FILE NAME"));
      EXPECT_EQ(rig.vm.machine.display.Text(21, 58, 8), std::string(8, ' ')) << "back at the name field";
      EXPECT_EQ(rig.Files().at(c.probeFile), "") << "the probe file stays empty";
    }
    Rig rig;
    ChooseItem(rig, kLoadItem);
    rig.Type("INTAL\r");
    RunToEnd([&] { return c.run(rig.vm.machine); });
    EXPECT_TRUE(rig.vm.backend.EverShown(18, 20, " INPUT PAST END - FILE FORMATION ERROR")) << c.program;
  }
}

// KVMENU probes the data drive at every start: a file B:INTAL that holds
// bytes stays whole, and no directory can be made under a check's name.
TEST(CheckNames, KvmenuProbeKeepsBytesAndMakesNoFolderUnderACheckName) {
  Rig rig;
  rig.vm.WriteFile(rig.vm.home() / "B" / "INTAL", kList);
  const auto before = rig.Files();
  RunToEnd([&] { return RunMenu(rig.vm.machine); });
  EXPECT_EQ(rig.Files(), before);
  EXPECT_EQ(rig.vm.machine.display.At(10, 6).bg, 15) << "the drive answered: the main menu";

  for (const char* name : {"ZYX", "intal", "MAIL\\INTAL.RPL"}) {
    SCOPED_TRACE(name);
    Rig make;
    const auto none = make.Files();
    make.Press({keys::kAltP, keys::kEnter});
    make.Type(std::string(name) + "\r");
    RunToEnd([&] { return RunMenu(make.vm.machine); });
    EXPECT_TRUE(make.vm.backend.EverShown(18, 20, " BAD FILE NAME"));
    auto after = make.Files();
    after.erase("INTAL");
    EXPECT_EQ(after, none);
  }
  Rig root("");
  root.Press({keys::kAltP, keys::kEnter});
  root.Type("INTAL.MSG\r");
  RunToEnd([&] { return RunMenu(root.vm.machine); });
  EXPECT_TRUE(root.vm.backend.EverShown(18, 20, " BAD FILE NAME")) << "the root is the data directory";
}

// With the root of B as the data directory, a list named ZYX is a list
// like any other: KVFIND's write test passes it by, and it loads.
TEST(CheckNames, KvfindsWriteTestKeepsAListNamedZyx) {
  Rig rig("");
  rig.vm.WriteFile(rig.vm.home() / "B" / "ZYX", kList);
  rig.vm.WriteFile(rig.vm.home() / "B" / "INTAL", kList);
  const auto before = rig.Files();
  rig.Type(UnderCapsLock(" ZYX\r"));
  RunToEnd([&] { return RunFind(rig.vm.machine); });
  EXPECT_EQ(rig.Files(), before) << "the write test's own file is gone again, and nothing else changed";
  EXPECT_EQ(rig.vm.machine.display.Text(14, 4, 3), " 1 ") << "the list loaded";
  EXPECT_FALSE(rig.vm.backend.EverShown(8, 28, "DISK RITE PROTECTED"));
}

// KVENTRY's new file is a list in the data directory: in the root, the
// names of the probe and the write test are bad names; below it they are
// ordinary names.
TEST(CheckNames, KventryNewFileRefusesTheChecksNamesInTheirFolder) {
  for (const char* name : {"INTAL", "ZYX", "zyx.", "INTAL.MSG"}) {
    SCOPED_TRACE(name);
    Rig rig("");
    rig.vm.WriteFile(rig.vm.home() / "B" / "ZYX", kList);
    rig.Type(UnderCapsLock("2" + std::string(name) + "\r" + "END\r"));
    RunToEnd([&] { return RunEntry(rig.vm.machine); });
    EXPECT_TRUE(rig.Said(" BAD FILE NAME"));
    EXPECT_FALSE(rig.Said("FOUND ON DATA DISK")) << "no offer to overwrite it";
    EXPECT_EQ(rig.Files().at("ZYX"), kList);
    EXPECT_EQ(rig.Files().at("INTAL"), "");
  }
  Rig below("MAIL");
  below.Type(UnderCapsLock("2INTAL\rSMITH\r"));
  RunToEnd([&] { return RunEntry(below.vm.machine); });
  EXPECT_FALSE(below.Said(" BAD FILE NAME"));
}

}  // namespace
