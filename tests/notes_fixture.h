// A test machine for KVNOTES: data drive B with the data directory MAIL,
// keys by script, and helpers that read the screen, tones and files.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/common_state.h"
#include "platform/faults.h"
#include "notes/notes_program.h"
#include "platform/virtual/virtual_machine.h"
#include "tests/program_run.h"

// A planned disk failure: `op` fails with `code` after `after` successes.
inline Fault Failing(DeviceOp op, int code, int after = 0) {
  Fault f{op, code, after, 1, {}};
  return f;
}

class NotesRig {
 public:
  NotesRig() : state(machine.common) {
    state.DataDrive() = "B";
    state.DataPath() = "MAIL";
    std::filesystem::create_directories(vm.File("B", "MAIL"));
  }

  std::string Play() { return RunToEnd([&] { return RunNotes(machine); }); }

  // Script builders; each returns the rig so a script reads as one line.
  NotesRig& Type(std::string_view text) {
    backend.Type(text);
    return *this;
  }
  NotesRig& Press(Key k, int times = 1) {
    for (int i = 0; i < times; ++i) backend.Press(k);
    return *this;
  }
  // Lets a refusal tone end, so that the next refusal sounds a tone of its own.
  NotesRig& Later() {
    backend.Idle(1);
    return *this;
  }
  NotesRig& Enter(int times = 1) { return Press(keys::kEnter, times); }
  // Moves the bar from item 1 down to `item` and chooses it.
  NotesRig& Choose(int item) { return Press(keys::kDown, item - 1).Enter(); }

  std::string Text(int row, int col, int len) const { return machine.display.Text(row, col, len); }
  const Cell& At(int row, int col) const { return machine.display.At(row, col); }
  bool BarOn(int row) const { return At(row, 31).fg == 0 && At(row, 31).bg == 15; }
  const std::vector<std::string>& Log() const { return machine.commandLog; }
  int TonesOf(int hz, int ticks) const {
    int n = 0;
    for (const ToneEvent& t : backend.tones) n += t.hz == hz && t.ticks == ticks ? 1 : 0;
    return n;
  }
  // The host file of a message file in the data directory.
  std::filesystem::path MsgFile(const std::string& name) const { return vm.File("B", "MAIL\\" + name); }
  std::string ReadMsg(const std::string& name) const { return vm.ReadFile(MsgFile(name)); }
  void WriteMsg(const std::string& name, std::string_view bytes) const { vm.WriteFile(MsgFile(name), bytes); }

  void FillMessages(const std::string& card, const std::string& reply) {
    for (int n = 1; n <= 21; ++n) {
      state.CardMessage(n) = card + std::to_string(n);
      state.ReplyMessage(n) = reply + std::to_string(n);
    }
  }

  // The screen as it stood during pause `n`, counted from 0.
  const Stop& PauseStop(std::size_t n) const {
    for (const Stop& s : backend.stops)
      if (s.pause && n-- == 0) return s;
    throw std::out_of_range("no such pause");
  }

  VirtualMachine vm;
  VirtualBackend& backend = vm.backend;
  Machine& machine = vm.machine;
  CommonState state;
};

class Notes : public ::testing::Test, public NotesRig {};

inline constexpr const char* kPrompt = "     ARE THE ABOVE ENTERIES CORRECT..? ..Y OR N..?     ";
