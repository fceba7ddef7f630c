// HELP: one screen about the suite and the main menu's keys; any key goes
// back to KVMENU.
#include "outside/frame.h"
#include "outside/outside_programs.h"

std::string RunHelp(Machine& m) {
  Console con(m);
  con.ShowCursor(false);
  DrawFrame(con, "POSTCARD MAILING SUITE - HELP", 15, 1);
  WriteLines(con, 3, 4,
             {
                 "The suite keeps your mailing lists, the card and reply messages, the header",
                 "and the reply address, and hands them to the postcard print programs.",
                 "",
                 "MAIN MENU",
                 "  Up / Down arrows  move the bar          Enter   run the item",
                 "  Alt+H  this help                         Alt+D   choose the data drive",
                 "  Alt+F  list the data files               Alt+P   directory tools",
                 "  F12    Caps Lock on or off, anywhere (the window title says CAPS). Entry",
                 "         and search switch it on, until you first press F12: from then on",
                 "         it stays as you set it until KVMENU is started anew from the shell.",
                 "",
                 "THE ITEMS",
                 "  ENTER/EDIT MESSAGES        write the card message and the reply message",
                 "  ENTER/EDIT ADDRESS/STAMP   return address, permit stamp, reply address",
                 "  PRINT POSTCARDS/SIDE ONE   print the message side (1 single, 2 double)",
                 "  PRINT POSTCARDS/SIDE TWO   print the address side of the cards",
                 "  ENTER ADDRESS FILE DATA    type new records into a mailing list",
                 "  SEARCH,DELETE,CHANGE DATA  find, print, correct and delete records",
                 "",
                 "The YES/NO flags tell which parts of the card are ready. Data files lie in",
                 "the data directory on the menu; drive B is the folder B beside CONFIG.DRV.",
             });
  con.Color(0, 7);
  con.At(24, 26, " PRESS ANY KEY TO RETURN ");
  m.keyboard.Wait();
  return "KVMENU";
}
