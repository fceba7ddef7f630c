// The pieces of an editing pass that KVNOTES and KVHEAD share, so the help
// and the confirmation feel the same in both.
#include "forms/editing_pass.h"

#include <string>

void OverwriteWithPeriods(Console& con, int row, int col, int width) {
  con.TextAt(row, col, std::string(static_cast<std::size_t>(width > 0 ? width : 0), '.'));
}

void ShowHelpUntilEsc(Console& con, std::string_view saveCommand) {
  con.Print(saveCommand);
  con.Print("~X:S=HELP1/");
  while (con.machine().keyboard.Wait() != keys::kEsc) {
  }
  con.Print("~X:S=#1/");
}

bool AnsweredYes(Console& con) {
  Machine& m = con.machine();
  for (;;) {
    const Key k = m.keyboard.Wait();
    if (k.IsLetter('Y')) return true;
    if (k.IsLetter('N')) return false;
    m.speaker.Tone(40, 20);
  }
}
