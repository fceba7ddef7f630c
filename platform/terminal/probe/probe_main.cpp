// A stand-in program for the end-to-end test of the terminal machine: it
// shows the keys it reads and hands over the way the suite's programs do.
#include <iostream>
#include <string>

#include "platform/terminal/program_main.h"

namespace {

void Show(Machine& m, int row, const std::string& text) {
  m.display.Color(7, 0);
  m.display.Locate(row, 1);
  // The blanks wipe what a longer text left in the first 40 columns; min stops the unsigned
  // subtraction wrapping when the text is longer.
  m.display.Write(text + std::string(40 - std::min<std::size_t>(text.size(), 40), ' '));
}

std::string Menu(Machine& m) {
  // Run again after a failed launch, Menu finds the slot filled and leaves the heading as it
  // stands.
  if (m.common[14].empty()) {
    m.common[14] = "STARTED";
    m.display.Color(15, 1);
    m.display.Locate(1, 1);
    m.display.Write("PROBE MENU");
    m.display.Color(30, 4);
    m.display.Locate(2, 1);
    m.display.Write(std::string(20, '\xCD'));
  }
  if (!m.launchFailure.empty()) Show(m, 4, "FAILED: " + m.launchFailure);
  Show(m, 5, "VALUE: " + m.common[0]);
  for (;;) {
    const Key k = m.keyboard.Wait();
    Show(m, 10, "KEY " + std::to_string(k.ch) + " " + std::to_string(k.scan));
    if (k.IsChar('e')) return "KVENTRY";
    // If this cannot be started, DriveProgram puts the name in launchFailure and calls Menu again.
    if (k.IsChar('x')) return "KVNOSUCH";
    if (k.IsChar('q')) return "";
    if (k.IsChar('s')) std::cerr << "PROBE STDERR LINE" << std::endl;
    if (k.IsChar('b')) m.speaker.Beep();
  }
}

std::string Entry(Machine& m) {
  Show(m, 12, "ENTRY SAW: " + m.display.Text(1, 1, 10));
  m.keyboard.Wait();
  // Set before returning, since DriveProgram captures the machine's state for KVMENU only
  // afterwards.
  m.common[0] = "FROM ENTRY";
  return "KVMENU";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string self = KV_PROBE_SELF;
  // Any name but KVMENU gets Entry, which RunProgram refuses to start without an inherited state.
  return RunProgram(self, self == "KVMENU" ? ProgramRun(Menu) : ProgramRun(Entry), argc, argv);
}
