// KVMENU and a CONFIG.DRV it cannot use: a link, a folder, a record too long
// to be one. Reading and storing never fail unsaid, and the file is never
// followed or replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "common/common_state.h"
#include "menu/menu_program.h"
#include "platform/virtual/virtual_machine.h"
#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kNotRead = " CONFIG.DRV COULD NOT BE READ - THE STORED DEFAULT IS NOT USED ";
constexpr const char* kNotWritten = " CONFIG.DRV COULD NOT BE WRITTEN - THE DEFAULT IS NOT STORED ";

struct Unusable {
  const char* what;
  std::function<void(VirtualMachine&)> make;
};

const fs::path kElsewhere = "ELSEWHERE.DRV";

const Unusable kUnusable[] = {
    {"a link to a good record",
     [](VirtualMachine& vm) {
       vm.WriteFile(vm.home() / kElsewhere, "\"B\",\"MAIL\"\r\n");
       fs::create_symlink(vm.home() / kElsewhere, vm.home() / "CONFIG.DRV");
     }},
    {"a dangling link", [](VirtualMachine& vm) { fs::create_symlink(vm.home() / "NOWHERE", vm.home() / "CONFIG.DRV"); }},
    {"a folder", [](VirtualMachine& vm) { fs::create_directories(vm.home() / "CONFIG.DRV"); }},
    {"too long for a record",
     [](VirtualMachine& vm) { vm.WriteFile(vm.home() / "CONFIG.DRV", "\"B\",\"" + std::string(200, 'M') + "\"\r\n"); }},
};

std::string BottomLine(const VirtualMachine& vm) { return vm.machine.display.RowText(25); }

// At the first start the drive question says why the default is not used,
// and so does Enter ("use the stored default") every time it is pressed:
// the problem panel and the question follow with the line still there.
TEST(MenuConfig, ARecordThatCannotBeReadIsNamedAtTheDriveQuestion) {
  for (const Unusable& c : kUnusable) {
    SCOPED_TRACE(c.what);
    VirtualMachine vm("AB");
    fs::create_directories(vm.File("B", "MAIL"));
    c.make(vm);
    const bool link = fs::is_symlink(vm.home() / "CONFIG.DRV");
    vm.backend.Press(keys::kEnter);  // at the question
    vm.backend.Press(keys::kEnter);  // at the problem panel
    EXPECT_EQ(RunToEnd([&] { return RunMenu(vm.machine); }), kStillWaiting);
    CommonState state(vm.machine.common);
    EXPECT_EQ(state.DataDrive(), "") << "nothing was read through it";
    ASSERT_GE(vm.backend.stops.size(), 3u);
    for (std::size_t i = 0; i < vm.backend.stops.size(); ++i)
      EXPECT_NE(vm.backend.stops[i].Text(25, 1, 80).find(kNotRead), std::string::npos) << "stop " << i;
    EXPECT_TRUE(vm.backend.EverShown(14, 32, "\\")) << "the drive problem panel came";
    EXPECT_EQ(vm.machine.commandLog.back(), "~X:S=350A,(1,1),(10,48),(15,16)/");
    EXPECT_EQ(fs::is_symlink(vm.home() / "CONFIG.DRV"), link);
  }
}

// No record at all is a first use: the question asks quietly. Enter there
// asks for a default that is not stored, and the problem panel says why.
TEST(MenuConfig, NoRecordAtAllIsAFirstUseAndEnterSaysThatNoDriveIsStored) {
  for (const char* record : {"", "\"\",\"MAIL\"\r\n"}) {
    SCOPED_TRACE(record);
    VirtualMachine vm("AB");
    if (*record) vm.WriteFile(vm.home() / "CONFIG.DRV", record);
    vm.backend.Press(keys::kEnter);
    RunToEnd([&] { return RunMenu(vm.machine); });
    ASSERT_EQ(vm.backend.stops.size(), 2u);
    EXPECT_EQ(vm.backend.stops[0].Text(25, 1, 80).find("CONFIG.DRV"), std::string::npos);
    EXPECT_NE(vm.backend.stops[1].Text(25, 1, 80).find(" NO DEFAULT DRIVE IS STORED IN CONFIG.DRV "),
              std::string::npos);
  }
}

// "Y" at the way back cannot store through a link: the bottom line says
// so, and neither the link nor the file it points to changes.
TEST(MenuConfig, StoringOverALinkIsRefusedAndSaid) {
  VirtualMachine vm("AB");
  fs::create_directories(vm.File("B", "MAIL"));
  vm.WriteFile(vm.home() / kElsewhere, "\"A\",\"\"\r\n");
  fs::create_symlink(vm.home() / kElsewhere, vm.home() / "CONFIG.DRV");
  CommonState state(vm.machine.common);
  state.MenuStarted() = kMenuStartedMarker;
  state.DataDrive() = "B";
  state.DataPath() = "MAIL";
  vm.backend.Press(keys::kAltP);
  for (int i = 0; i < 3; ++i) vm.backend.Press(keys::kRight);
  vm.backend.Press(keys::kEnter);
  vm.backend.Type("Y");
  EXPECT_EQ(RunToEnd([&] { return RunMenu(vm.machine); }), kStillWaiting);
  EXPECT_NE(BottomLine(vm).find(kNotWritten), std::string::npos) << vm.machine.display.Dump();
  EXPECT_TRUE(fs::is_symlink(vm.home() / "CONFIG.DRV"));
  EXPECT_EQ(vm.ReadFile(vm.home() / kElsewhere), "\"A\",\"\"\r\n");
  EXPECT_EQ(vm.machine.display.At(10, 6).bg, 15) << "on at the main menu";
}

}  // namespace
