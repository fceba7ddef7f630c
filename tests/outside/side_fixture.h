// KVSIDE1 and KVSIDE2 on the virtual machine: data drive B with the data
// directory MAIL, a header and messages in the common state, a data file
// of three live records and a deleted one, and the printer bytes expected.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "common/common_state.h"
#include "outside/outside_programs.h"
#include "platform/virtual/virtual_machine.h"
#include "tests/support/program_run.h"

// What LPT1.PRN must hold after a run, as the printer gets it; the files
// lie in tests/fixtures/print/.
inline std::string PrinterFixture(const std::string& name) {
  const std::filesystem::path p = std::filesystem::path(KV_FIXTURE_DIR) / "print" / name;
  std::ifstream f(p, std::ios::binary);
  if (!f) throw std::runtime_error("no fixture " + p.string());
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// The first `lines` printer lines of `bytes`.
inline std::string FirstLines(const std::string& bytes, int lines) {
  std::size_t at = 0;
  for (int n = 0; n < lines; ++n) at = bytes.find("\r\n", at) + 2;
  return bytes.substr(0, at);
}

// A card is 24 lines, the four inches of a postcard at six lines an inch.
inline constexpr int kCardLines = 24;

class SideRig {
 public:
  SideRig() : state(vm.machine.common) {
    state.DataDrive() = "B";
    state.DataPath() = "MAIL";
    state.MenuStarted() = kMenuStartedMarker;
    vm.machine.library = "KORVELL";
    const char* const returnAddress[] = {"KORA PRESS", "12 ELM ST", "", "", "", "AMES IA 50010"};
    for (int n = 1; n <= 6; ++n) state.ReturnAddress(n) = returnAddress[n - 1];
    const char* const permit[] = {"BULK RATE", "U.S. POSTAGE PAID", "", "PERMIT NO. 7"};
    for (int n = 1; n <= 4; ++n) state.PermitStamp(n) = permit[n - 1];
    const char* const reply[] = {"KORA PRESS", "REPLY DESK", "12 ELM ST", "AMES IA 50010", "", ""};
    for (int n = 1; n <= 6; ++n) state.ReplyAddress(n) = reply[n - 1];
    state.CardMessage(1) = "SPRING SALE";
    state.CardMessage(2) = "EVERYTHING IN THE SHOP IS 20% OFF, \"TILL\" MAY 1.";
    state.CardMessage(21) = "SEE YOU SOON, KORA";
    state.ReplyMessage(1) = "YES, PLEASE";
    state.ReplyMessage(3) = "SEND ME THE CATALOGUE.";
    state.CardMessageFlag() = state.ReplyMessageFlag() = "YES";
    state.ReturnAddressFlag() = state.PermitStampFlag() = state.ReplyAddressFlag() = "YES";
    std::filesystem::create_directories(vm.File("B", "MAIL"));
    vm.WriteFile(vm.File("B", "MAIL\\LIST1"),
                 " 4 \r\n"
                 "\"SMITH\",\"4 OAK LANE\",\"ANN\",\"BOONE\",\"IA\",\"50036\",\"555-1\",\"C\",\"MS.\",\"ACME\"\r\n"
                 "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
                 "\"JONES\",\"9 MAPLE AVE\",\"BOB\",\"AMES\",\"IA\",\"50010\",\"555-2\",\"C\",\"MR.\",\"\"\r\n"
                 "\"LEE\",\"1 RIVER RD\",\"\",\"ANKENY\",\"IA\",\"50021\",\"\",\"B\",\"\",\"\"\r\n");
  }

  std::string RunOne() { return RunToEnd([&] { return RunSideOne(vm.machine); }); }
  std::string RunTwo() { return RunToEnd([&] { return RunSideTwo(vm.machine); }); }

  void Type(const std::string& text) { vm.backend.Type(text); }
  void Press(Key k) { vm.backend.Press(k); }
  void Answer(const std::string& text) { Type(text + "\r"); }
  // Nothing typed while `cards` cards print: the run looks for Esc between
  // cards without waiting.
  void WhilePrinting(int cards) { vm.backend.NothingTyped(cards - 1); }

  // The printer becomes a command that appends each job to spooled.prn and
  // writes a line for it to jobs.
  void SpoolToCommand() {
    vm.machine.printer.UseCommand({"sh", "-c", "cat >> \"$0\" && echo job >> \"$1\"", Spool().string(),
                                   (vm.home() / "jobs").string()});
  }
  std::filesystem::path Spool() const { return vm.home() / "spooled.prn"; }
  std::string Spooled() const { return std::filesystem::exists(Spool()) ? vm.ReadFile(Spool()) : std::string(); }
  int Jobs() const {
    const auto jobs = vm.home() / "jobs";
    if (!std::filesystem::exists(jobs)) return 0;
    const std::string text = vm.ReadFile(jobs);
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  }
  // While a command has the job the run looks for Esc without waiting, as
  // often as time allows; the keys after this wait for the next question.
  void WhileSending() { vm.backend.Idle(0); }

  std::string Printed() const {
    const auto file = vm.machine.printer.File();
    return std::filesystem::exists(file) ? vm.ReadFile(file) : std::string();
  }
  bool Shows(const std::string& text) const { return vm.machine.display.Dump().find(text) != std::string::npos; }
  bool EverShown(int row, int col, const std::string& text) const { return vm.backend.EverShown(row, col, text); }

  VirtualMachine vm;
  CommonState state;
};

class SideTest : public ::testing::Test, public SideRig {};
