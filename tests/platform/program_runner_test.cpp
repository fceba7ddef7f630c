// The run and hand-over loop every main uses, on the virtual machine with a
// recording launcher; and the state file that crosses a real exec.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/terminal/anonymous_file.h"
#include "platform/terminal/exec_launcher.h"
#include "platform/terminal/program_main.h"
#include "platform/terminal/resident_transfer.h"
#include "platform/virtual/recording_launcher.h"
#include "platform/virtual/virtual_machine.h"

namespace {

// A program whose runs return the given names one after the other, and
// that notes what each run saw of a launch failure.
struct ScriptedProgram {
  // Run() works through the names in order, one for each run, so a test lists exactly as many runs
  // as it allows.
  explicit ScriptedProgram(std::vector<std::string> names) : nexts(std::move(names)) {}
  std::vector<std::string> nexts;
  std::vector<std::string> failuresSeen;
  std::size_t runs = 0;
  // The closure keeps a pointer to this object, so the ScriptedProgram must outlive the
  // DriveProgram call that uses it.
  ProgramRun Run() {
    return [this](Machine& m) {
      // Noted before anything else, so failuresSeen[i] is what run i found on entry.
      failuresSeen.push_back(m.launchFailure);
      m.common[0] = "B";
      m.display.Locate(3, 5);
      m.display.Write("RUN " + std::to_string(runs));
      // at() throws when the loop runs the program more often than scripted, so an endless restart
      // ends the test instead of reading past the vector.
      return nexts.at(runs++);
    };
  }
};

TEST(ProgramRunner, AnEmptyNameLeavesToTheShell) {
  VirtualMachine vm;
  RecordingLauncher launcher;
  ScriptedProgram p({""});
  const ProgramEnd end = DriveProgram("KVMENU", p.Run(), vm.machine, launcher);
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_TRUE(end.message.empty());
  EXPECT_TRUE(launcher.handOvers.empty());
}

TEST(ProgramRunner, AHandOverCarriesTheWholeMachine) {
  VirtualMachine vm;
  RecordingLauncher launcher;
  ScriptedProgram p({"KVENTRY"});
  vm.machine.library = "KORVELL";
  vm.machine.keyboard.CapsLockOn();
  DriveProgram("KVMENU", p.Run(), vm.machine, launcher);
  ASSERT_EQ(launcher.handOvers.size(), 1u);
  const HandOverRecord& h = launcher.handOvers[0];
  EXPECT_EQ(h.program, "KVENTRY");
  EXPECT_EQ(h.state.common[0], "B");
  EXPECT_EQ(h.state.library, "KORVELL");
  EXPECT_EQ(h.state.keyboardStatus, 64);
  // The run writes at row 3, column 5, both counted from 1, so the R of "RUN 0" lies at index (3 -
  // 1) * kScreenCols + (5 - 1).
  EXPECT_EQ(h.state.cells[2 * kScreenCols + 4].ch, 'R') << "the screen is handed over as it stands";
  EXPECT_EQ(h.state.cursorRow, 3);
}

TEST(ProgramRunner, KvmenuCarriesOnWhenAProgramCannotStart) {
  VirtualMachine vm;
  RecordingLauncher launcher;
  launcher.missing = {"KVNOTES"};
  ScriptedProgram p({"KVNOTES", "KVHEAD", ""});
  const ProgramEnd end = DriveProgram("KVMENU", p.Run(), vm.machine, launcher);
  EXPECT_EQ(end.exitCode, 0);
  // The third name is not reached: once KVHEAD is handed over DriveProgram returns, so there are
  // two runs and two notes.
  EXPECT_EQ(p.failuresSeen, (std::vector<std::string>{"", "KVNOTES"})) << "the menu runs again and is told";
  // The launcher records the refused attempt too, which puts KVNOTES at index 0 and KVHEAD at
  // index 1.
  ASSERT_EQ(launcher.handOvers.size(), 2u);
  EXPECT_EQ(launcher.handOvers[1].program, "KVHEAD");
  EXPECT_EQ(launcher.handOvers[1].state.common[0], "B") << "the common state is not lost";
  EXPECT_EQ(launcher.handOvers[1].state.launchFailure, "") << "a failure is told once";
}

TEST(ProgramRunner, OtherProgramsStopWhenTheyCannotHandOver) {
  VirtualMachine vm;
  RecordingLauncher launcher;
  launcher.missing = {"KVMENU"};
  ScriptedProgram p({"KVMENU"});
  // The launch fails as in the test before, but under a name other than KVMENU: the loop then ends
  // with exit code 1 and a message instead of running the program again.
  const ProgramEnd end = DriveProgram("KVENTRY", p.Run(), vm.machine, launcher);
  EXPECT_EQ(end.exitCode, 1);
  EXPECT_EQ(end.message, "KVENTRY cannot start KVMENU: No such file or directory.");
  EXPECT_EQ(p.runs, 1u);
}

TEST(ProgramRunner, StartingOutsideTheSuiteIsExplained) {
  EXPECT_EQ(StartFromMenuMessage("KVENTRY"), "KVENTRY is part of the postcard suite; start it from KVMENU.");
}

TEST(ProgramRunner, ProgramNamesCannotReachAnotherFolder) {
  for (const char* good : {"KVMENU", "HELP", "KVSIDE1"}) EXPECT_TRUE(IsProgramName(good)) << good;
  // Refused here are the empty name, path characters, a blank, lower case, a dot and a name of
  // eleven letters.
  for (const char* bad : {"", "../KVMENU", "/bin/sh", "KV MENU", "kvmenu", "KVMENU.EXE", "TOOLONGNAME", "."})
    EXPECT_FALSE(IsProgramName(bad)) << bad;
}

TEST(ProgramRunner, AMissingProgramFailsBeforeAnythingIsHandedOver) {
  ExecLauncher launcher(nullptr, "");
  const LaunchResult r = launcher.HandOver("KVNOSUCH", ResidentState{});
  EXPECT_FALSE(r.started);
  EXPECT_EQ(r.reason, "No such file or directory");
  // A failed launch must not leave the variable set, or a later TakeInheritedState in this process
  // would act on it.
  EXPECT_EQ(std::getenv(kResidentFdVariable), nullptr);
}

// Environment variables belong to the whole test process; each test here
// leaves the hand-over variable as it found it (unset).
class InheritedState : public ::testing::Test {
 protected:
  // TearDown also runs after a failed ASSERT, so a value set by one test does not reach the next.
  void TearDown() override { ::unsetenv(kResidentFdVariable); }
};

TEST_F(InheritedState, NoneWithoutTheVariable) {
  ::unsetenv(kResidentFdVariable);
  // An unset variable is an ordinary start and gives an empty optional; a variable that is set but
  // useless throws instead.
  EXPECT_FALSE(TakeInheritedState().has_value());
}

TEST_F(InheritedState, WhatOneProgramLeavesTheNextTakesOnce) {
  ResidentState s;
  s.common[65] = "D";
  s.library = "POST";
  int fd = -1;
  {
    // The constructor puts the state in an open file and names its descriptor in the variable; the
    // inner block makes the destructor run before the last check below.
    HandOverFile file(s);
    fd = file.Fd();
    EXPECT_EQ(std::string(std::getenv(kResidentFdVariable)), std::to_string(fd));
    EXPECT_EQ(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << "the next program must inherit it";
    // Taking it as the next program would, from a copy of the descriptor.
    const int copy = ::dup(fd);
    ::setenv(kResidentFdVariable, std::to_string(copy).c_str(), 1);
    // Taking the state closes the descriptor it came from, which is why it works on the copy and
    // leaves fd for HandOverFile to close.
    const auto taken = TakeInheritedState();
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->common[65], "D");
    EXPECT_EQ(taken->library, "POST");
    EXPECT_EQ(std::getenv(kResidentFdVariable), nullptr) << "not passed on by accident";
    // F_GETFD on a closed descriptor returns -1.
    EXPECT_LT(::fcntl(copy, F_GETFD), 0) << "closed once read";
  }
  EXPECT_LT(::fcntl(fd, F_GETFD), 0) << "a hand-over that did not happen leaves nothing open";
}

TEST_F(InheritedState, AVariableNamingNoStateIsRefused) {
  // In turn: empty, not a number, standard output, standard error, a negative number, and a number
  // far above the descriptors a test has open.
  for (const char* value : {"", "x", "1", "2", "-4", "99999"}) {
    ::setenv(kResidentFdVariable, value, 1);
    EXPECT_THROW(TakeInheritedState(), std::runtime_error) << value;
  }
  // /dev/null opens and reads without error but ends at once, so the refusal has to come from the
  // missing content.
  const int fd = ::open("/dev/null", O_RDONLY);
  ::setenv(kResidentFdVariable, std::to_string(fd).c_str(), 1);
  EXPECT_THROW(TakeInheritedState(), std::runtime_error) << "an open file that holds no state";
}

// A device that never ends, or a file far longer than any state, is
// refused without being read to its end.
TEST_F(InheritedState, EndlessOrOverlongSourcesAreRefused) {
  // /dev/zero has no end of file, so a reader without a limit would never return.
  const int zero = ::open("/dev/zero", O_RDONLY);
  ::setenv(kResidentFdVariable, std::to_string(zero).c_str(), 1);
  EXPECT_THROW(TakeInheritedState(), std::runtime_error);

  const int big = MakeAnonymousFile("kv-test", false);
  // ftruncate sets the length without storing data. The LL matters: 3 << 30 is 3221225472, too
  // large for a 32-bit int.
  ASSERT_EQ(::ftruncate(big, 3LL << 30), 0) << "a sparse 3 GB file";
  ::setenv(kResidentFdVariable, std::to_string(big).c_str(), 1);
  EXPECT_THROW(TakeInheritedState(), std::runtime_error);
}

}  // namespace
