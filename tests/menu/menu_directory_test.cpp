// KVMENU's directory tools: make, erase and change with the held name, the
// help, the failure handling, the default question and the data listing.
#include <gtest/gtest.h>

#include "common/common_state.h"
#include "menu/menu_program.h"
#include "platform/virtual/virtual_machine.h"
#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

class Directories : public ::testing::Test {
 protected:
  Directories() : state(vm.machine.common) {
    state.MenuStarted() = kMenuStartedMarker;
    state.DataDrive() = "B";
    state.DataPath() = "MAIL";
    fs::create_directories(vm.File("B", "MAIL"));
    vm.WriteFile(vm.File("B", "MAIL\\LIST1"), " 0 \r\n");
  }
  void Keys(std::initializer_list<Key> ks) {
    for (Key k : ks) vm.backend.Press(k);
  }
  void Type(const std::string& s) { vm.backend.Type(s); }
  std::string Run() { return RunToEnd([&] { return RunMenu(vm.machine); }); }
  std::string Text(int row, int col, int len) { return vm.machine.display.Text(row, col, len); }
  bool Shows(const std::string& s) { return vm.machine.display.Dump().find(s) != std::string::npos; }
  const std::vector<std::string>& Log() { return vm.machine.commandLog; }
  // Alt+P, then the bar moved to `item` and Enter.
  void Operation(int item) {
    Keys({keys::kAltP});
    for (int i = 1; i < item; ++i) Keys({keys::kRight});
    Keys({keys::kEnter});
  }

  VirtualMachine vm;
  CommonState state;
};

TEST_F(Directories, ScreenListsTheDataDirectory) {
  fs::create_directories(vm.File("B", "MAIL\\OLD"));
  Keys({keys::kAltP});
  Run();
  EXPECT_TRUE(Contains(Log(), "~X:S=DIR01/"));
  EXPECT_EQ(Text(2, 3, 8), "B:\\MAIL\\");
  EXPECT_TRUE(Shows("LIST1")) << vm.machine.display.Dump();
  EXPECT_TRUE(Shows("OLD         <DIR>"));
  EXPECT_TRUE(Shows(" Bytes free"));
  EXPECT_EQ(Log().back(), "~X:S=LOAD100,(3,73),(18,80),(3,73)/");
  EXPECT_EQ(Text(21, 4, 14), "MAKE DIRECTORY");
  EXPECT_EQ(vm.machine.display.At(21, 4).bg, 15) << "the bar starts on MAKE DIRECTORY";
}

TEST_F(Directories, MakeNamesTheDirectoryFromTheDriveRoot) {
  Operation(1);
  Type("ARCHIVE\r");
  Run();
  EXPECT_TRUE(Contains(Log(), "~X:S=DIR02,(7,1),(12,80),(19,1)/"));
  EXPECT_TRUE(fs::is_directory(vm.File("B", "ARCHIVE")));
  EXPECT_FALSE(fs::exists(vm.File("B", "MAIL\\ARCHIVE")));
  EXPECT_EQ(CountOf(Log(), "~X:S=DIR01/"), 2) << "the directory screen follows";
}

TEST_F(Directories, BackslashReachesDeeperLevelsAndEraseRemovesThem) {
  Operation(1);
  Type("MAIL\\OLD\r");
  Operation(2);
  Type("MAIL\\OLD\r");
  Run();
  EXPECT_TRUE(Contains(Log(), "~X:S=DIR02,(13,1),(18,80),(19,1)/"));
  EXPECT_FALSE(fs::exists(vm.File("B", "MAIL\\OLD")));
  EXPECT_TRUE(vm.backend.pauses.empty()) << "no failure";
}

TEST_F(Directories, ChangeMakesTheTypedDirectoryTheDataDirectory) {
  fs::create_directories(vm.File("B", "MAIL\\OLD"));
  Operation(3);
  Type("MAIL\\OLD\r");
  Run();
  EXPECT_EQ(state.DataPath(), "MAIL\\OLD");
  EXPECT_EQ(Text(2, 3, 12), "B:\\MAIL\\OLD\\");
}

TEST_F(Directories, ChangeWithNothingTypedChoosesTheRoot) {
  Operation(3);
  Keys({keys::kEnter});
  Run();
  EXPECT_EQ(state.DataPath(), "");
  EXPECT_EQ(Text(2, 3, 4), "B:\\ ");
}

TEST_F(Directories, MakeWithNothingTypedFailsOnTheRoot) {
  Operation(1);
  Keys({keys::kEnter});
  Run();
  ASSERT_FALSE(vm.backend.tones.empty());
  EXPECT_EQ(vm.backend.tones.front(), (ToneEvent{37, 50, false, 0}));
  EXPECT_TRUE(Contains(Log(), "~X:S=DIR02,(19,21),(23,40),(10,25)/")) << "the make failure box";
  EXPECT_EQ(vm.backend.pauses, std::vector<double>{3.0});
  EXPECT_EQ(vm.machine.display.At(21, 4).bg, 15) << "the bar is back on MAKE DIRECTORY";
}

TEST_F(Directories, HeldNameAfterReadingTheConfig) {
  // The first start reads CONFIG.DRV, which sets the held name to MAIL.
  state.MenuStarted().clear();
  vm.WriteFile(vm.home() / "CONFIG.DRV", "\"B\",\"MAIL\"\r\n");
  fs::remove(vm.File("B", "MAIL\\LIST1"));
  Operation(2);
  Keys({keys::kEnter});
  Run();
  EXPECT_FALSE(fs::exists(vm.File("B", "MAIL"))) << "Erase with nothing typed removes the held MAIL";
}

TEST_F(Directories, DotFirstIsRefusedAndLaterTaken) {
  Operation(1);
  Type(".A.B\r");
  Run();
  ASSERT_GE(vm.backend.tones.size(), 1u);
  EXPECT_EQ(vm.backend.tones.front(), (ToneEvent{37, 10, false, 0}));
  EXPECT_TRUE(fs::is_directory(vm.File("B", "A.B")));
}

// CONFIG.DRV keeps the path between double quotes: a quote typed in a
// directory name would store a default other than the one in force.
TEST_F(Directories, ADoubleQuoteIsRefusedInADirectoryName) {
  fs::create_directories(vm.File("B", "MAIL\\OLD"));
  Operation(3);
  Type("MAIL\\\"OLD\r");
  Keys({keys::kLeft, keys::kEnter, Key::Char('y')});
  Run();
  ASSERT_GE(vm.backend.tones.size(), 1u);
  EXPECT_EQ(vm.backend.tones.front(), (ToneEvent{37, 10, false, 0}));
  EXPECT_EQ(state.DataPath(), "MAIL\\OLD");
  EXPECT_EQ(vm.ReadFile(vm.home() / "CONFIG.DRV"), "\"B\",\"MAIL\\OLD\"\r\n");
}

TEST_F(Directories, HelpInTheMiddleOfANameStartsTheOperationAfresh) {
  Operation(1);
  Type("JUN");
  Keys({keys::kAltH, Key::Char('x')});
  Type("NEW\r");
  Run();
  EXPECT_TRUE(Contains(Log(), "~X:S=005,(1,52),(19,80),(1,45)/"));
  EXPECT_TRUE(fs::is_directory(vm.File("B", "NEW")));
  EXPECT_FALSE(fs::exists(vm.File("B", "JUNNEW")));
}

TEST_F(Directories, EndAbandonsTheOperation) {
  Operation(1);
  Type("GONE");
  Keys({keys::kEnd});
  Run();
  EXPECT_FALSE(fs::exists(vm.File("B", "GONE")));
  EXPECT_EQ(CountOf(Log(), "~X:S=DIR01/"), 2);
}

TEST_F(Directories, NamesCannotLeaveTheDrive) {
  Operation(1);
  Type("..\\..\\ESCAPE\r");
  Run();
  EXPECT_FALSE(fs::exists(vm.home() / "ESCAPE"));
  EXPECT_FALSE(fs::exists(vm.home().parent_path() / "ESCAPE"));
  EXPECT_TRUE(vm.backend.EverShown(18, 20, " BAD FILE NAME"));
}

TEST_F(Directories, DriveFailureShowsTheDriveBoxAndKeepsTheHeldName) {
  vm.machine.disk.Faults().Add(Fault{DeviceOp::kMakeDir, 71, 0, 1, ""});
  Operation(1);
  Type("LATER\r");
  Keys({Key::Char('x')});  // after the drive box
  Operation(1);
  Keys({keys::kEnter});  // the held name LATER is made now
  Run();
  EXPECT_TRUE(Contains(Log(), "~X:S=DIR02,(19,61),(23,80),(10,25)/"));
  EXPECT_TRUE(fs::is_directory(vm.File("B", "LATER")));
  bool both = false;
  for (const Stop& s : vm.backend.stops)
    both |= s.Text(18, 10, 42) == "CORRECT DRIVE PROBLEM - RETURN TO PROCEED." &&
            s.Text(17, 20, 23) == "B: DISK DRIVE NOT READY";
  EXPECT_TRUE(both) << "the reason and the instruction stand together while the box waits";
}

TEST_F(Directories, WayBackWithNLeavesTheConfigAlone) {
  vm.WriteFile(vm.home() / "CONFIG.DRV", "\"A\",\"\"\r\n");
  Operation(3);
  Type("MAIL\r");
  Keys({keys::kLeft, keys::kEnter, Key::Char('x'), Key::Char('n')});
  Run();
  EXPECT_TRUE(Contains(Log(), "~X:S=MISC,(1,41),(9,80),(14,20)/"));
  EXPECT_EQ(vm.ReadFile(vm.home() / "CONFIG.DRV"), "\"A\",\"\"\r\n");
  EXPECT_EQ(Text(16, 49, 8), "B:\\MAIL\\") << "the choice holds for this use of the suite";
}

TEST_F(Directories, WayBackWithYStoresTheDefault) {
  fs::create_directories(vm.File("B", "MAIL\\OLD"));
  Operation(3);
  Type("MAIL\\OLD\r");
  Keys({keys::kLeft, keys::kEnter, Key::Char('y')});
  Run();
  EXPECT_EQ(vm.ReadFile(vm.home() / "CONFIG.DRV"), "\"B\",\"MAIL\\OLD\"\r\n");
  EXPECT_EQ(Text(16, 49, 12), "B:\\MAIL\\OLD\\");
}

// The record could not be written: what CONFIG.DRV still holds is read
// back and is in force, and the menu's bottom line says so.
TEST_F(Directories, WayBackWhenTheRecordCannotBeWritten) {
  vm.WriteFile(vm.home() / "CONFIG.DRV", "\"A\",\"OLD\"\r\n");
  vm.machine.disk.Faults().Add(Fault{DeviceOp::kOpenWrite, 70, 0, 1, "CONFIG"});
  Operation(3);
  Type("MAIL\r");
  Keys({keys::kLeft, keys::kEnter, Key::Char('Y')});
  EXPECT_EQ(Run(), kStillWaiting);
  EXPECT_EQ(vm.ReadFile(vm.home() / "CONFIG.DRV"), "\"A\",\"OLD\"\r\n");
  EXPECT_EQ(state.DataDrive(), "A");
  EXPECT_EQ(state.DataPath(), "OLD");
  EXPECT_EQ(Text(16, 49, 7), "A:\\OLD\\");
  EXPECT_TRUE(vm.backend.tones.empty());
  EXPECT_TRUE(vm.backend.pauses.empty());
  EXPECT_EQ(vm.machine.display.At(10, 6).bg, 15) << "straight on to the main menu";
  EXPECT_TRUE(Shows(" CONFIG.DRV COULD NOT BE WRITTEN - THE DEFAULT IS NOT STORED ")) << vm.machine.display.Dump();
  EXPECT_EQ(vm.machine.display.RowText(25).find("CONFIG.DRV"), 11u) << "centred on the bottom line";
}

TEST_F(Directories, FileListingRepeatsOnEnterAndLeavesWithZero) {
  Keys({keys::kAltF, Key::Char('x'), keys::kEnter, Key::Char('0')});
  Run();
  EXPECT_EQ(CountOf(Log(), "~X:S=LOAD100/"), 2);
  EXPECT_EQ(Text(16, 49, 8), "B:\\MAIL\\") << "back at the main menu";
  Keys({keys::kAltF});
  Run();
  EXPECT_EQ(Text(2, 3, 19), "B:\\MAIL\\ DATA FILES");
}

TEST_F(Directories, MissingDataDirectoryListsTheFailure) {
  state.DataPath() = "NOWHERE";
  Keys({keys::kAltF});
  EXPECT_EQ(Run(), kStillWaiting);
  EXPECT_TRUE(Shows("ERROR  76 IN LINE 1")) << vm.machine.display.Dump();
}

TEST_F(Directories, NewDriveLeadsToTheDirectoryScreenAndBack) {
  Keys({keys::kAltD, Key::Char('A'), keys::kLeft, keys::kEnter, Key::Char('n')});
  Run();
  EXPECT_EQ(state.DataDrive(), "A");
  EXPECT_EQ(Text(16, 49, 4), "A:\\ ");
}

}  // namespace
