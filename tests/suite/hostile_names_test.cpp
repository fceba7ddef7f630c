// Hostile names at every prompt of KVMENU, KVENTRY, KVFIND, KVNOTES and
// KVHEAD and in the data path: "..", "/", NUL and control characters,
// over-long names, device names and links out of the drive. Each is refused
// or stays inside the drive, and nothing outside the drive's folder ever
// changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "common/common_state.h"
#include "entry/entry_program.h"
#include "find/find_program.h"
#include "head/head_program.h"
#include "menu/menu_program.h"
#include "notes/notes_program.h"
#include "platform/disk/dos_path.h"
#include "platform/virtual/virtual_machine.h"
#include "tests/entry/entry_fixture.h"
#include "tests/support/file_tree.h"
#include "tests/support/program_run.h"

namespace fs = std::filesystem;

namespace {

// What a name leads to: refused (nothing new anywhere) or a file or folder
// inside the drive, named relative to the drive's folder.
struct NameCase {
  std::string name;
  std::string inside;  // empty: refused
};

// The probe files the programs make before any name is asked for.
bool Probe(const std::string& entry) {
  const std::string name = fs::path(entry).filename().string();
  return name == "INTAL" || name == "INTAL.MSG" || name == "INTAL.RPL" || name == "ZYX";
}

// A machine with drive B, the data directory MAIL, a folder outside the
// drive and links to it from inside.
class Rig {
 public:
  Rig() : vm("AB"), state(vm.machine.common) {
    state.MenuStarted() = kMenuStartedMarker;
    state.DataDrive() = "B";
    state.DataPath() = "MAIL";
    vm.machine.library = "KORVELL";
    fs::create_directories(vm.File("B", "MAIL"));
    vm.WriteFile(vm.File("B", "MAIL\\LIST1"), " 0 \r\n");
    // Outside the drive, and links to it from inside.
    outside = vm.home() / "OUTSIDE";
    vm.WriteFile(outside / "SECRET", " 1 \r\n" + std::string(R"("OUTSIDE","","","","","","","","","")") + "\r\n");
    vm.WriteFile(outside / "SECRET.MSG", " 1 \r\nOUTSIDE LINE\r\n");
    vm.WriteFile(outside / "SECRET.RPL", " 1 \r\nOUTSIDE LINE\r\n\r\n");
    fs::create_directories(outside / "DIR");
    fs::create_symlink(outside / "SECRET", vm.File("B", "MAIL\\LINKED"));
    fs::create_symlink(outside / "SECRET.MSG", vm.File("B", "MAIL\\LINKED.MSG"));
    fs::create_symlink(outside / "SECRET.RPL", vm.File("B", "MAIL\\LINKED.RPL"));
    fs::create_directory_symlink(outside, vm.File("B", "MAIL\\LINKDIR"));
    fs::create_directory_symlink(outside, vm.File("B", "OUTLINK"));
  }

  // Runs `program` with the keys already scripted and checks the outcome:
// outside unchanged, every link still a link, and inside only `c.inside`
// new (besides the probe files).
  void Expect(const std::string& prompt, const NameCase& c, const std::function<std::string()>& program) {
    SCOPED_TRACE(prompt + " [" + c.name + "]");
    const auto outsideBefore = Tree(outside);
    const auto driveBefore = Tree(vm.home() / "B");
    RunToEnd(program);
    EXPECT_EQ(Tree(outside), outsideBefore) << "outside the drive";
    std::set<std::string> added;
    for (const auto& e : Tree(vm.home() / "B"))
      if (!driveBefore.count(e) && !Probe(e)) added.insert(e);
    EXPECT_EQ(added, c.inside.empty() ? std::set<std::string>{} : std::set<std::string>{c.inside});
  }
  void Press(std::initializer_list<Key> ks) {
    for (Key k : ks) vm.backend.Press(k);
  }

  void EntryKeys(const std::string& text) { vm.backend.Type(UnderCapsLock(text)); }

  std::string Notes() { return RunNotes(vm.machine); }
  std::string Head() { return RunHead(vm.machine); }
  std::string Entry() { return RunEntry(vm.machine); }
  std::string Find() { return RunFind(vm.machine); }
  std::string Menu() { return RunMenu(vm.machine); }

  VirtualMachine vm;
  CommonState state;
  fs::path outside;
};

// Names for the prompts of the two editors, whose files get their
// extension after the name; the 8-wide field decides how much of a long
// name can be typed at all.
const NameCase kEditorNames[] = {
    {"..", ""},          {"..\\X", ""},     {"\\X", ""},      {"/X", ""},          {"A/B", ""},
    {"C:X", ""},         {"CON", ""},       {"PRN", ""},      {"NUL", ""},         {"AUX", ""},
    {"LPT1", ""},        {"COM1", ""},      {"LINKED", ""},   {"A.B", ""},         {"LINKDIR", "MAIL/LINKDIR"},
    {"ABCDEFGHIJ", "MAIL/ABCDEFGH"},        {"A\x01" "B", "MAIL/AB"},             {"*", ""},
};

// The editor's save (menu item 4) or load (item 3) of `name`.
void EditorPrompt(const char* prompt, bool save, const std::string& extension, const NameCase& c,
                  std::string (Rig::*program)()) {
  Rig rig;
  rig.Press({keys::kDown, keys::kDown});
  if (save) rig.Press({keys::kDown});
  rig.Press({keys::kEnter});
  rig.vm.backend.Type(c.name + "\r");
  rig.Expect(prompt, {c.name, save && !c.inside.empty() ? c.inside + extension : ""}, [&] { return (rig.*program)(); });
  EXPECT_NE(rig.state.CardMessage(1), "OUTSIDE LINE") << "nothing read from outside";
  EXPECT_NE(rig.state.ReturnAddress(1), "OUTSIDE LINE") << "nothing read from outside";
}

}  // namespace

TEST(HostileNames, KvnotesAndKvheadFilePrompts) {
  for (const auto& c : kEditorNames) {
    EditorPrompt("KVNOTES save", true, ".MSG", c, &Rig::Notes);
    EditorPrompt("KVNOTES load", false, ".MSG", c, &Rig::Notes);
    EditorPrompt("KVHEAD save", true, ".RPL", c, &Rig::Head);
    EditorPrompt("KVHEAD load", false, ".RPL", c, &Rig::Head);
  }
}

// The data-file prompts take long names; a name with "\" is a path below
// the data directory, which may climb to the drive's root and no further.
const NameCase kDataNames[] = {
    {"..", ""},
    {"..\\X", "X"},
    {"..\\..\\X", ""},
    {"..\\..\\..\\ETC\\PASSWD", ""},
    {"\\X", ""},
    {"/ETC/PASSWD", ""},
    {"A/B", ""},
    {"C:X", ""},
    {"CON", ""},
    {"PRN", ""},
    {"NUL", ""},
    {"AUX", ""},
    {"LPT1", ""},
    {"CON.TXT", ""},
    {"LINKED", ""},
    {"LINKDIR\\NEW", ""},
    {"..\\OUTLINK\\NEW", ""},
    {"ABCDEFGHIJKL", ""},
    {"LIST.ABCD", ""},
    {"A\x01" "B", "MAIL/AB"},
    {"GOOD", "MAIL/GOOD"},
};

TEST(HostileNames, KventryNewFilePrompt) {
  for (const auto& c : kDataNames) {
    Rig rig;
    rig.EntryKeys("2" + c.name + "\r" + "END\r");
    rig.Expect("KVENTRY new file", c, [&] { return rig.Entry(); });
  }
}

TEST(HostileNames, KventryExistingFilePrompt) {
  for (NameCase c : kDataNames) {
    c.inside.clear();  // only files that are there are read, and written back
    Rig rig;
    rig.EntryKeys("1" + c.name + "\r" + "END\r");
    rig.Expect("KVENTRY existing file", c, [&] { return rig.Entry(); });
  }
}

// KVFIND reads only files that are there, and writes back only a list it
// read: S after loading rewrites the file where it was found.
TEST(HostileNames, KvfindFilePrompt) {
  for (NameCase c : kDataNames) {
    c.inside.clear();
    Rig rig;
    rig.EntryKeys(" " + c.name + "\r" + "S");
    rig.Expect("KVFIND file prompt", c, [&] { return rig.Find(); });
    EXPECT_FALSE(rig.vm.backend.EverShown(14, 4, " 1 ")) << c.name << ": nothing read from outside";
  }
}

// Directory names are typed from the drive's root (25 characters at most).
TEST(HostileNames, KvmenuMakeAndEraseDirectoryPrompts) {
  const NameCase kMake[] = {
      {"..", ""},         {"..\\X", ""},           {"MAIL\\..\\..\\X", ""}, {"\\X", ""},
      {"/TMP", ""},       {"A/B", ""},             {"C:X", ""},             {"CON", ""},
      {"NUL", ""},        {"LPT1", ""},            {"OUTLINK\\NEW", ""},    {"MAIL\\LINKDIR\\NEW", ""},
      {"TOOLONGNAME", ""}, {"A\x01" "B", "AB"},    {"MAIL\\NEW", "MAIL/NEW"},
  };
  for (const auto& c : kMake) {
    Rig rig;
    rig.Press({keys::kAltP, keys::kEnter});
    rig.vm.backend.Type(c.name + "\r");
    rig.Expect("KVMENU make directory", c, [&] { return rig.Menu(); });
  }
  // Erasing: a link is never removed, nor anything it points to.
  for (const char* name : {"OUTLINK", "MAIL\\LINKDIR", "OUTLINK\\DIR", "..", "MAIL\\..\\..", "/TMP"}) {
    Rig rig;
    rig.Press({keys::kAltP, keys::kRight, keys::kEnter});
    rig.vm.backend.Type(std::string(name) + "\r");
    rig.Expect("KVMENU erase directory", {name, ""}, [&] { return rig.Menu(); });
    EXPECT_TRUE(fs::is_symlink(rig.vm.home() / "B" / "OUTLINK"));
    EXPECT_TRUE(fs::is_directory(rig.outside / "DIR"));
  }
}

// A data path that leads out, whether typed at CHANGE DIRECTORY or read
// from CONFIG.DRV: the listing shows nothing from outside, and a save there
// is refused.
TEST(HostileNames, DataPathsThatLeadOut) {
  for (const std::string path : {"OUTLINK", "MAIL\\LINKDIR", "..\\..", "/TMP", "C:\\"}) {
    Rig rig;
    rig.Press({keys::kAltP, keys::kRight, keys::kRight, keys::kEnter});
    rig.vm.backend.Type(path + "\r");
    rig.Expect("KVMENU change directory", {path, ""}, [&] { return rig.Menu(); });
    EXPECT_EQ(rig.vm.machine.display.Dump().find("SECRET"), std::string::npos) << path;
  }
  for (const std::string& path : {std::string("OUTLINK"), std::string("..\\.."), std::string("MA\0IL", 5)}) {
    Rig rig;
    rig.vm.WriteFile(rig.vm.home() / "CONFIG.DRV", "\"B\",\"" + path + "\"\r\n");
    rig.state.MenuStarted().clear();
    rig.Press({keys::kAltF});
    rig.Expect("CONFIG.DRV data path", {path, ""}, [&] { return rig.Menu(); });
    EXPECT_EQ(rig.vm.machine.display.Dump().find("SECRET"), std::string::npos);
    // The path handed over to KVNOTES: its save is refused there too.
    Rig notes;
    notes.state.DataPath() = path;
    notes.Press({keys::kDown, keys::kDown, keys::kDown, keys::kEnter});
    notes.vm.backend.Type("X\r");
    notes.Expect("KVNOTES save under the data path", {path, ""}, [&] { return notes.Notes(); });
  }
}

TEST(HostileNames, DeviceNamesAreNoFileNamesWhateverTheirCaseOrExtension) {
  for (const char* device : {"CON", "con", "PRN", "AUX", "NUL", "COM1", "COM4", "LPT1", "lpt3", "CLOCK$", "CON.MSG",
                             "nul.txt", "PRN."})
    EXPECT_EQ(NormalizeDosName(device), std::nullopt) << device;
  for (const char* name : {"CONS", "CONFIG.DRV", "LPT1X", "LPT4", "COM5", "NULL", "AUXX.MSG", "PRNT"})
    EXPECT_NE(NormalizeDosName(name), std::nullopt) << name;
  EXPECT_EQ(NormalizeDosName("CON*", true), "CON*") << "a pattern may still match such names";
}
