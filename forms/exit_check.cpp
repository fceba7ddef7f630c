// One layout for both list programs, so the question reads the same
// wherever a list is left.
#include "forms/exit_check.h"

ExitAnswer AskExitCheck(Console& con, const std::string& changed, const std::string& fileName) {
  Machine& m = con.machine();
  con.Cls();
  con.Color(0, 6);
  con.At(1, 1, std::string(79, ' '));
  con.Color(10, 0);
  con.At(5, 18, changed);
  con.Text(fileName);
  con.At(7, 18, "NO CHANGES HAVE BEEN MADE TO THE DATA DISK..");
  con.Color(14, 0);
  con.At(13, 10, "ENTER YOUR SELECTION BELOW .....!");
  con.Color(10, 0);
  con.At(15, 15, "SAVE THE CHANGES TO THE DATA DISK FILE............. S");
  con.At(17, 15, "EXIT WITH OUT SAVING ANY CHANGES................... N");
  for (;;) {
    const Key key = m.keyboard.Wait();
    if (key.IsLetter('N') || key.IsLetter('S')) {
      con.Cls();
      return key.IsLetter('S') ? ExitAnswer::kSave : ExitAnswer::kDrop;
    }
    m.speaker.Beep();
  }
}
