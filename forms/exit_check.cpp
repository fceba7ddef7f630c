// One layout for both list programs, so the question reads the same
// wherever a list is left.
#include "forms/exit_check.h"

char AskInExitCheckLayout(Console& con, std::string_view what, const std::string& name, std::string_view then,
                          std::initializer_list<std::string_view> choices, std::string_view letters) {
  Machine& m = con.machine();
  con.Cls();
  con.Color(0, 6);
  con.At(1, 1, std::string(79, ' '));
  con.Color(10, 0);
  con.At(5, 18, what);
  con.Text(name);
  con.At(7, 18, then);
  con.Color(14, 0);
  con.At(13, 10, "ENTER YOUR SELECTION BELOW .....!");
  con.Color(10, 0);
  int row = 15;
  for (std::string_view choice : choices) {
    con.At(row, 15, choice);
    row += 2;
  }
  for (;;) {
    const Key key = m.keyboard.Wait();
    for (char letter : letters)
      if (key.IsLetter(letter)) return letter;
    m.speaker.Beep();
  }
}

ExitAnswer AskExitCheck(Console& con, const std::string& changed, const std::string& fileName) {
  const char answer = AskInExitCheckLayout(con, changed, fileName, "NO CHANGES HAVE BEEN MADE TO THE DATA DISK..",
                                           {"SAVE THE CHANGES TO THE DATA DISK FILE............. S",
                                            "EXIT WITH OUT SAVING ANY CHANGES................... N"},
                                           "NS");
  con.Cls();
  return answer == 'S' ? ExitAnswer::kSave : ExitAnswer::kDrop;
}
