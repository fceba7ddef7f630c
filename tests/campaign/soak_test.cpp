// Random keys and random disk failures through every program: whatever the
// user presses and whatever the disk does, a program only ever waits for a
// key or hands over; nothing escapes it and nothing crashes.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "common/common_state.h"
#include "entry/entry_program.h"
#include "find/find_program.h"
#include "menu/menu_program.h"
#include "notes/notes_program.h"
#include "platform/virtual/virtual_machine.h"

namespace {

// Keys a user might press, the meaningful ones more often than the rest.
Key RandomKey(std::mt19937& rng) {
  static const Key kMeaningful[] = {keys::kEnter, keys::kEnter, keys::kEsc,  keys::kBackspace, keys::kUp,
                                    keys::kDown,  keys::kLeft,  keys::kRight, keys::kHome,     keys::kEnd,
                                    keys::kIns,   keys::kDel,   keys::kAltH, keys::kAltC,      keys::kAltP,
                                    keys::kAltF,  keys::kAltD,  keys::kSpace, keys::kF1,       keys::kTab,
                                    keys::kAlt1,  keys::kAlt2,  keys::kAlt3,  keys::kAlt4,     keys::kAlt5,
                                    keys::kAlt6};
  static const char kTyped[] = "0123YNynqQAaLlEND?B.\\\",~X:/ SsVvPpCcDdMmFf";
  switch (rng() % 3) {
    case 0:
      return kMeaningful[rng() % std::size(kMeaningful)];
    case 1:
      return Key::Char(static_cast<std::uint8_t>(kTyped[rng() % (sizeof kTyped - 1)]));
    default:
      return Key::Char(static_cast<std::uint8_t>(32 + rng() % 224));
  }
}

// `start`: keys typed first, to bring the program where the random keys
// have most to do.
void Soak(const char* program, const std::function<std::string(Machine&)>& run, const char* start = "") {
  for (unsigned seed = 1; seed <= 150; ++seed) {
    std::mt19937 rng(seed);
    VirtualMachine vm("AB");
    CommonState s(vm.machine.common);
    s.MenuStarted() = kMenuStartedMarker;
    s.DataDrive() = "B";
    s.DataPath() = "MAIL";
    vm.machine.library = "KORVELL";
    std::filesystem::create_directories(vm.File("B", "MAIL"));
    vm.WriteFile(vm.File("B", "MAIL\\LIST1"), " 1 \r\n\"A\",\"B\",\"C\",\"D\",\"NY\",\"1\",\"2\",\"3\",\"4\",\"5\"\r\n");
    vm.WriteFile(vm.home() / "CONFIG.DRV", "\"B\",\"MAIL\"\r\n");
    static const DeviceOp kOps[] = {DeviceOp::kCreate,   DeviceOp::kOpenRead, DeviceOp::kRead,
                                    DeviceOp::kOpenWrite, DeviceOp::kWrite,   DeviceOp::kClose,
                                    DeviceOp::kMakeDir,  DeviceOp::kList,     DeviceOp::kDelete};
    static const int kCodes[] = {53, 57, 61, 62, 64, 70, 71, 72, 75, 76, 17, 24, 27, 99};
    for (int f = 0; f < 3; ++f)
      vm.machine.disk.Faults().Add(Fault{kOps[rng() % std::size(kOps)], kCodes[rng() % std::size(kCodes)],
                                         static_cast<int>(rng() % 5), 1 + static_cast<int>(rng() % 2), ""});
    vm.backend.Type(start);
    for (int k = 0; k < 250; ++k) {
      vm.backend.Press(RandomKey(rng));
      if (rng() % 8 == 0) vm.backend.Idle(1.0);
    }
    try {
      const std::string next = run(vm.machine);
      EXPECT_TRUE(next.empty() || next.size() <= 8) << program << " seed " << seed << " handed over to " << next;
    } catch (const ScriptExhausted&) {
    } catch (const std::exception& e) {
      ADD_FAILURE() << program << " seed " << seed << " let out: " << e.what() << "\n" << vm.machine.display.Dump();
    }
  }
}

TEST(Soak, Menu) { Soak("KVMENU", RunMenu); }
TEST(Soak, Entry) { Soak("KVENTRY", RunEntry); }
// Caps Lock is on in KVFIND: " list1" arrives as " LIST1", which loads the list.
TEST(Soak, Find) { Soak("KVFIND", RunFind, " list1\r"); }
TEST(Soak, Notes) { Soak("KVNOTES", RunNotes); }

}  // namespace
