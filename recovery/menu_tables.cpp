// KVMENU's directory handler and the print programs' table.
#include "recovery/recovery_tables.h"

#include "recovery/table_pieces.h"

namespace recovery_tables {

using namespace reaction;
using namespace table_pieces;

Handler MenuDirectory(const MenuPlaces& p) {
  const Then failureBox{{pieces::OperationBox{"~X:S=DIR02,(19,21),(23,40),(10,25)/",
                                              "~X:S=DIR02,(19,41),(23,60),(10,25)/",
                                              "~X:S=DIR02,(19,1),(23,20),(10,25)/"},
                         Do(Hook::kEmptyHeldDirectory), Pause(3)},
                        Resume(p.directoryScreen)};
  const Then driveBox{{Command("~X:S=DIR02,(19,61),(23,80),(10,25)/"),
                       Say(18, 10, "CORRECT DRIVE PROBLEM - RETURN TO PROCEED."), WaitAnyKey()},
                      Resume(p.directoryScreen)};
  auto screen = [](Text text) { return std::vector<Piece>{Clear(), Command("~X:S=DIR01/"), Say(18, 20, std::move(text))}; };
  // The drive box's instruction covers row 18 from column 10: the reason
  // stands one row up, so that the user reads both while the box waits.
  auto driveScreen = [](Text text) {
    return std::vector<Piece>{Clear(), Command("~X:S=DIR01/"), Say(17, 20, std::move(text))};
  };
  auto screenClosed = [&](Text text) {
    auto v = screen(std::move(text));
    v.push_back(Do(Hook::kCloseAll));
    return v;
  };
  return {
      .entry = {Colours(14, 0), Tone(50), CursorTo(2, 5)},
      .rows =
          {
              Row({17}, {Clear(), Say(18, 20, " CAN'T CONTINUE ")}, failureBox),
              Row({52}, screenClosed(" BAD FILE NUMBER "), failureBox),
              Row({53}, screenClosed({kDrive, kDir, " FILE NOT FOUND ON DISK "}), failureBox),
              Row({54}, screenClosed(" BAD FILE MODE "), failureBox),
              Row({57}, screenClosed(" FILE FORMATION ERROR"), failureBox),
              Row({58}, screen("DIRECTORY ALREADY EXISTS"), failureBox),
              Row({62}, screenClosed(" INPUT PAST END - FILE FORMATION ERROR"), failureBox),
              Row({64}, screenClosed(" BAD FILE NAME"), failureBox),
              Row({70}, driveScreen(" DISK WRITE PROTECTED"), driveBox),
              Row({71}, driveScreen({kDrive, " DISK DRIVE NOT READY"}), driveBox),
              Row({72}, driveScreen(" BAD DISK"), driveBox),
              Row({75}, screen(" PATH / FILE ACCESS ERROR "), failureBox),
              Row({76}, screen(" PATH NOT FOUND "), failureBox),
          },
      .other = React({ErrorLine(18, 20, " IN LINE"), Pause(3)}, Resume(p.directoryScreen)),
  };
}

Handler SideMain(const SidePlaces& p) {
  const Then fileAgain{{Say(13, 15, " PRESS ANY KEY TO ENTER THE FILE NAME AGAIN "), WaitAnyKey()},
                       Resume(p.filePrompt)};
  const Then mainMenu{{Say(13, 15, " PRESS ANY KEY TO RETURN TO THE MAIN MENU "), WaitAnyKey()}, Resume(p.leave)};
  // Put right, the drive is tried again; Esc is the way out of a drive that
  // never comes back.
  const Then driveAgain{{Say(13, 15, " SPACE BAR: TRY AGAIN     ESC: RETURN TO THE MAIN MENU ")},
                        AskKey({{" ", {Clear()}, Retry()}, {"\x1b", {}, Resume(p.leave)}})};
  const std::string restore = "~X:S=#1/";
  return {
      .entry = {Colours(14, 0), Tone(50)},
      .rows =
          {
              Row({24, 25, 27},
                  {Command("~X:B=#1/"), Command("~X:S=SIDEBOX,(8,1),(14,51),(17,15)/"), Colours(14, 0),
                   PrinterReason()},
                  AskKey({{" ", {Command(restore)}, Retry()}, {"\x1b", {Command(restore)}, Resume(p.stopped)}})),
              Row({7}, {Clear(), Say(10, 15, " OUT OF MEMORY ")}, mainMenu),
              Row({9}, {Clear(), Say(10, 15, " SUBSCRIPT OUT OF RANGE ")}, fileAgain),
              Row({13}, {Clear(), Say(10, 15, " TYPE MISMATCH ")}, fileAgain),
              Row({53}, {Clear(), Say(10, 15, {kDrive, kFile, " FILE NOT FOUND "})}, fileAgain),
              Row({57}, {Clear(), Say(10, 15, "  DEVICE I/0 ERROR - FILE FORMATION ERROR")}, mainMenu),
              Row({62}, {Clear(), Say(10, 15, " INPUT PAST END - FILE FORMATION ERROR")}, fileAgain),
              Row({64}, {Clear(), Say(10, 15, " BAD FILE NAME")}, fileAgain),
              Row({70}, {Clear(), Say(10, 15, " DISK WRITE PROTECTED")}, driveAgain),
              Row({71}, {Clear(), Say(10, 15, {kDrive, " DISK DRIVE NOT READY"})}, driveAgain),
              Row({72}, {Clear(), Say(10, 15, " DISK MEDIA ERROR - BAD DISK")}, mainMenu),
              Row({75}, {Clear(), Say(10, 15, " PATH / FILE ACCESS ERROR ")}, mainMenu),
              Row({76}, {Clear(), Say(10, 15, " PATH NOT FOUND ")}, mainMenu),
          },
      .other = React({Clear(), ErrorLine(10, 15, " IN LINE")}, mainMenu),
      // A data directory that can never be listed fails again on the way
      // to the file prompt: the main menu, not the same reason for ever.
      .wayOut = mainMenu,
  };
}

}  // namespace recovery_tables
