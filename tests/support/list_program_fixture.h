// KVENTRY and KVFIND on the virtual machine: drive B with the data
// directory MAIL, keys as the program receives them with Caps Lock on, data
// file fixtures, and readers of the screen, tones and files.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/common_state.h"
#include "platform/virtual/virtual_machine.h"
#include "tests/support/program_run.h"

// KVENTRY and KVFIND switch Caps Lock on, so a letter arrives with its case
// swapped: a script holds the other case, and the program sees `text` as
// written.
inline std::string UnderCapsLock(const std::string& text) {
  std::string pressed = text;
  for (char& c : pressed) {
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 32);
    else if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c + 32);
  }
  return pressed;
}

class ListProgramTest : public ::testing::Test {
 public:
  // A record line as the file holds it, fields in file order: last name,
  // address, first name, city, state, ZIP code, phone, class code, title,
  // company.
  static std::string Line(const std::vector<std::string>& fields) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? ",\"" : "\"") + fields[i] + "\"";
    return out + "\r\n";
  }
  static std::string CountLine(int n) { return " " + std::to_string(n) + " \r\n"; }
  // Record n of a generated list: names that tell the records apart.
  static std::string Numbered(int n) {
    const std::string k = std::to_string(n);
    return Line({"LAST" + k, k + " MAIN ST", "FIRST" + k, "TOWN", "NY", "1000" + k, "555-" + k, "C", "MR", "CO" + k});
  }
  static std::string List(int count) {
    std::string out = CountLine(count);
    for (int n = 1; n <= count; ++n) out += Numbered(n);
    return out;
  }

 protected:
  ListProgramTest() : vm("AB"), state(vm.machine.common) {
    state.DataDrive() = "B";
    state.DataPath() = "MAIL";
    std::filesystem::create_directories(vm.File("B", "MAIL"));
    vm.machine.library = "KORVELL";
  }

  void Keys(const std::string& text) { vm.backend.Type(UnderCapsLock(text)); }
  void Press(Key k) { vm.backend.Press(k); }
  // An answer typed and ended with Enter.
  void Answer(const std::string& text) { Keys(text + "\r"); }

  std::filesystem::path DataFile(const std::string& name) const { return vm.File("B", "MAIL\\" + name); }
  void WriteData(const std::string& name, const std::string& bytes) const { vm.WriteFile(DataFile(name), bytes); }
  std::string ReadData(const std::string& name) const { return vm.ReadFile(DataFile(name)); }

  std::string Text(int row, int col, int len) const { return vm.machine.display.Text(row, col, len); }
  // Whether `text` stands at row, col; the failure shows what stands there.
  ::testing::AssertionResult Reads(int row, int col, const std::string& text) const {
    const std::string there = Text(row, col, static_cast<int>(text.size()));
    if (there == text) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at " << row << "," << col << ": \"" << there << "\"\n"
                                         << vm.machine.display.Dump();
  }
  const Cell& At(int row, int col) const { return vm.machine.display.At(row, col); }
  bool Shows(const std::string& text) const { return vm.machine.display.Dump().find(text) != std::string::npos; }
  const std::vector<std::string>& Log() const { return vm.machine.commandLog; }
  // Tones of the program's own at `hz`, the plain beeps left out.
  int Tones(int hz) const {
    int n = 0;
    for (const ToneEvent& t : vm.backend.tones) n += !t.beep && t.hz == hz ? 1 : 0;
    return n;
  }
  int RefusalTones() const { return Tones(37); }
  int Beeps() const {
    int n = 0;
    for (const ToneEvent& t : vm.backend.tones) n += t.beep ? 1 : 0;
    return n;
  }

  VirtualMachine vm;
  CommonState state;
};
