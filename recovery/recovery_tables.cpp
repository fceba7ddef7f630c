// The handler tables, row for row as the programs' failure tables read:
// code, what is shown, then what follows and where work goes on.
#include "recovery/recovery_tables.h"

namespace recovery_tables {
namespace {

using namespace reaction;

constexpr Value kDrive = Value::kDrivePrefix;
constexpr Value kDir = Value::kDirectoryPrefix;
constexpr Value kFile = Value::kFileName;

// The printer dialogs' bottom row: why a printer command failed (empty for
// LPT1.PRN), there while the dialog waits.
Piece PrinterReason() { return Say(25, 1, {Value::kPrinterReason}); }

Piece DialogAt(std::optional<pieces::Colours> colours, std::vector<pieces::Say> lines, bool spaceOnly,
               bool blankAfter) {
  return pieces::Dialog{colours, std::move(lines), spaceOnly, blankAfter};
}

pieces::Say Line(int row, int col, Text text) { return {Position{row, col}, std::move(text)}; }

// KVENTRY and KVFIND: the screen is theirs, the keys are shared.
Ending WriteTestKeys(int programStart) {
  return AskKey({
      {" ", {Clear(), Say(10, 30, "PLEASE STAND BY.")}, Retry()},
      {"Qq", {Do(Hook::kCloseAll), Clear()}, Resume(programStart)},
  });
}

// Rows 10, 13 and 16 at column 25, then any key.
Piece EntryDriveDialog(int fg, Text first, Text second = " CORRECT DISK DRIVE DIFFICULTIES ",
                       Text third = " WHEN READY ENTER RETURN TO CONTINUE") {
  return DialogAt(pieces::Colours{fg, 0}, {Line(10, 25, first), Line(13, 25, second), Line(16, 25, third)},
                  false, false);
}

struct FileHandlerShape {
  bool save;
  std::string screen;   // drawn for the rows marked "screen"
  int prompt;           // back to the prompt: the load or save screen
  int programStart;
  int startFor17And24;  // KVHEAD goes there by way of its library command
  bool head;            // KVHEAD's row for other codes
};

// KVNOTES' load and save handlers; KVHEAD's differ only where `shape` says.
// The prompt draws its screen anew at once, so the reason waits there for
// the first key typed in the name field.
Handler FileHandler(const FileHandlerShape& s) {
  const Ending backToPrompt = KeepingReason(Resume(s.prompt));
  auto screen = [&](Text text, std::vector<Piece> more = {}) {
    std::vector<Piece> v{Clear(), Command(s.screen), Reason(18, 20, std::move(text))};
    v.insert(v.end(), more.begin(), more.end());
    return v;
  };
  const Piece driveWait = DialogAt(
      std::nullopt, {Line(10, 20, "DISK DRIVE NOT READY "), Line(12, 20, "ENTER SPACE BAR WHEN READY")}, true,
      true);

  Handler h;
  h.entry = {Colours(14, 0), Tone(50), CursorTo(2, 5)};
  // The program start follows at once: the menu drawn anew keeps the
  // reason standing until the first key.
  h.rows.push_back(Row({17}, {Clear(), Reason(" CAN'T CONTINUE ")}, KeepingReason(Resume(s.startFor17And24))));
  if (s.save) {
    h.rows.push_back(Row({24}, {Command("~X:S=003,(1,1),(8,51),(10,15)/")}, {{Pause(3)}, Resume(s.startFor17And24)}));
    h.rows.push_back(Row({25, 27},
                         {Command("~X:B=#1/"), Command("~X:S=004,(1,1),(8,51),(10,15)/"), WaitSpace(),
                          Command("~X:S=#1/")},
                         Retry()));
  }
  const std::vector<HandlerRow> rest{
      Row({52}, screen(" BAD FILE NUMBER "), backToPrompt),
      Row({53}, screen({kDrive, kFile, s.save ? " FILE NOT FOUND ON DISK " : " FILE NOT FOUND ON DISK"}),
          {{Pause(2)}, Resume(s.programStart)}),
      Row({54}, screen(" BAD FILE MODE "), backToPrompt),
      Row({57}, screen(" FILE FORMATION ERROR"), backToPrompt),
      Row({62}, screen(" INPUT PAST END - FILE FORMATION ERROR"), backToPrompt),
      Row({64}, screen(" BAD FILE NAME"), backToPrompt),
      Row({70}, screen(" DISK WRITE PROTECTED", {driveWait}), backToPrompt),
      Row({71}, screen({kDrive, " DISK DRIVE NOT READY"}, {driveWait}), backToPrompt),
      Row({72}, screen(" BAD DISK", {driveWait}), backToPrompt),
      Row({75}, screen(" PATH / FILE ACCESS ERROR "), backToPrompt),
      Row({76}, screen(" PATH NOT FOUND "), backToPrompt),
  };
  h.rows.insert(h.rows.end(), rest.begin(), rest.end());

  const Text returning = " RETURNING TO START OF PROGRAM";
  if (s.head) {
    h.other = React({ErrorLine(8, 15, " IN LINE"), Say(10, 15, returning), Pause(s.save ? 3 : 4)},
                    Resume(s.programStart));
  } else {
    h.other = React({Clear(), ErrorLine(" IN LINE"), Say(10, 15, returning), Pause(4)}, Resume(s.programStart));
  }
  // A prompt whose screen fails again on its own way there: the menu, once
  // the reason has stood as long as the rows that end there let it stand.
  h.wayOut = Then{{Pause(2)}, Resume(s.programStart)};
  return h;
}

}  // namespace

Handler EntryMain(const EntryPlaces& p) {
  const Then routineMenu{{Say(10, 15, " RETURNING TO THE ROUTINE MENU "), Pause(2), Do(Hook::kCloseAll)},
                         Resume(p.programStart)};
  const Then fileNameReturn{
      {Say(10, 25, " RE-ENTER THE FILE NAMES AS SPECIFIED "), Pause(3), Do(Hook::kCloseAll), Colours(10, 0)},
      Resume(p.filePrompt)};
  const Then clearRetry{{Clear()}, Retry()};
  return {
      .entry = {Colours(14, 0), Tone(10)},
      .rows =
          {
              Row({7}, {Clear(), Say(" OUT OF MEMORY ")}, routineMenu),
              // Skipped, the load gives up and the start screen is drawn:
              // the reason stands there until a key is pressed.
              Row({9}, {Clear(), Reason(" SUBSCRIPT OUT OF RANGE ")}, KeepingReason(Skip())),
              Row({10}, {Clear(), Say(" DUPLICATE DEFINITION ")}, routineMenu),
              Row({13}, {Clear(), Say(" TYPE MISMATCH ")}, fileNameReturn),
              Row({17}, {Clear(), Say(" CAN'T CONTINUE ")}, routineMenu),
              Row({27},
                  {Clear(), ErrorLine(" IN LINE "), EntryDriveDialog(14, " PRINTER OUT OF PAPER OR NOT READY")},
                  {{Pause(2), Clear()}, Retry()}),
              Row({52}, {Clear(), Say(" BAD FILE NUMBER ")}, fileNameReturn),
              Row({53}, {Clear(), Say({kDrive, kFile, " FILE NOT FOUND "})}, fileNameReturn),
              Row({54}, {Clear(), Say(" BAD FILE MODE ")}, fileNameReturn),
              Row({57}, {Clear(), Say("  DEVICE I/0 ERROR - FILE FORMATION ERROR")}, routineMenu),
              Row({58}, {Clear(), Say("  FILE ALREADY EXISTS ")}, fileNameReturn),
              Row({61},
                  {Clear(), ErrorLine(" IN LINE "),
                   EntryDriveDialog(10, "          DATA DISK FULL", {" PLACE A NEW DATA DISK IN ", kDrive, "DRIVE"},
                                    " ENTER RETURN WHEN READY TO CONTINUE")},
                  {{Clear(), Do(Hook::kCloseWrittenFile)}, Retry()}),
              Row({62}, {Clear(), Say(" INPUT PAST END - FILE FORMATION ERROR")}, routineMenu),
              Row({64}, {Clear(), Say(" BAD FILE NAME")}, fileNameReturn),
              Row({67}, {Clear()}, fileNameReturn),
              Row({70}, {Say("DISK RIGHT PROTECTED"), EntryDriveDialog(10, " TARGET DISK RIGHT PROTECTED")},
                  clearRetry),
              Row({71}, {Clear(), ErrorLine(" IN LINE "), EntryDriveDialog(10, " DISK DRIVE NOT READY")},
                  clearRetry),
              Row({72}, {Clear(), Say(" DISK MEDIA ERROR - BAD DISK")}, routineMenu),
              Row({74}, {Clear(), Say("RENAME ACROSS DISK ")}, fileNameReturn),
              Row({75}, {Clear(), Say(" PATH / FILE ACCESS ERROR ")}, routineMenu),
              Row({76}, {Clear(), Say(" PATH NOT FOUND ")}, routineMenu),
          },
      .other = React({Clear(), ErrorLine(" IN LINE"), Pause(2)}, routineMenu),
      .wayOut = routineMenu,
  };
}

Handler EntryWriteTest(int programStart) {
  return {
      .entry = {},
      .rows = {},
      .other = React({Clear(), Colours(10, 0), Say(8, 28, "DISK WRITE PROTECTED"),
                      Say(10, 27, "OR DATA DRIVE IS NOT READY"), Say(12, 27, "CORRECT DRIVE DIFFICULTIES"),
                      Colours(14, 0), Say(14, 16, " ENTER SPACE BAR WHEN YOU ARE READY TO PROCEED"),
                      Say(16, 24, "OR ENTER Q TO ABANDON PROCEEDURE.")},
                     WriteTestKeys(programStart)),
  };
}

Handler FindMain(const FindPlaces& p) {
  const Then routineMenu{{Say(10, 15, " RETURNING TO THE ROUTINE MENU "), Pause(3), Command("~X:S=SEARCH/")},
                         Resume(p.startKeyWait)};
  // The file prompt shows the reason again until a key is typed there.
  const Then fileNameReturn{{Say(10, 25, " RE-ENTER THE FILE NAMES AS SPECIFIED "), Pause(4),
                             Do(Hook::kEmptyFileName), Do(Hook::kCloseAll), Clear()},
                            KeepingReason(Resume(p.filePrompt))};
  auto driveDialog = [](Text first) { return EntryDriveDialog(14, std::move(first)); };
  return {
      .entry = {Colours(14, 0), Clear(), Tone(50)},
      .rows =
          {
              Row({7}, {Clear(), Say(" OUT OF MEMORY ")}, routineMenu),
              Row({9}, {Clear(), Say(" SUBSCRIPT OUT OF RANGE ")}, routineMenu),
              Row({10}, {Clear(), Say(" DUPLICATE DEFINITION ")}, routineMenu),
              Row({13}, {Clear(), Reason(" TYPE MISMATCH ")}, fileNameReturn),
              Row({17}, {Clear(), Say(" CAN'T CONTINUE ")}, routineMenu),
              Row({27}, {Clear(), PrinterReason(), driveDialog(" PRINTER OUT OF PAPER OR NOT READY")},
                  {{Do(Hook::kClosePrinter)}, Retry()}),
              Row({52}, {Clear(), Reason(" BAD FILE NUMBER ")}, fileNameReturn),
              Row({53}, {Clear(), Reason({kDrive, kFile, " FILE NOT FOUND "})}, fileNameReturn),
              Row({54}, {Clear(), Reason(" BAD FILE MODE ")}, fileNameReturn),
              Row({57}, {Clear(), Say("  DEVICE I/0 ERROR - FILE FORMATION ERROR")}, routineMenu),
              Row({58}, {Clear(), Reason("  FILE ALREADY EXISTS ")}, fileNameReturn),
              Row({61},
                  {Clear(), ErrorLine(" IN LINE "), Say(10, 28, " DATA DISK FULL"),
                   Say(13, 25, {" PLACE NEW DISK IN DRIVE ", kDrive}),
                   Say(16, 25, " WHEN READY ENTER RETURN TO CONTINUE"), WaitAnyKey()},
                  {{Clear(), Do(Hook::kCloseWrittenFile)}, Retry()}),
              Row({62}, {Clear(), Say(" INPUT PAST END - FILE FORMATION ERROR")}, routineMenu),
              Row({64}, {Clear(), Reason(" BAD FILE NAME")}, fileNameReturn),
              Row({70, 71}, {Clear(), driveDialog(" DISK DRIVE NOT READY")}, {{Clear()}, Retry()}),
              Row({72}, {Clear(), Say(" DISK MEDIA ERROR - BAD DISK")}, routineMenu),
              Row({74}, {Clear(), Reason("RENAME ACROSS DISK ")}, fileNameReturn),
              Row({75}, {Clear(), Say(" PATH / FILE ACCESS ERROR ")}, routineMenu),
              Row({76}, {Clear(), Say(" PATH NOT FOUND ")}, routineMenu),
          },
      // No pause: the start screen shows the error line again until a key.
      .other = React({Clear(), ErrorLineReason(" IN LINE")}, KeepingReason(Resume(p.programStart))),
      .wayOut = routineMenu,
  };
}

Handler FindWriteTest(int programStart) {
  auto screen = [&](Text row8, int col10, Text row10) {
    return React({Clear(), Colours(10, 0), Say(8, 28, std::move(row8)), Say(10, col10, std::move(row10)),
                  Colours(14, 0), Say(12, 15, " ENTER SPACE BAR WHEN YOU ARE READY TO PROCEED"),
                  Say(14, 22, "OR ENTER Q TO ABANDON PROCEEDURE")},
                 WriteTestKeys(programStart));
  };
  const Text notReady = "DISK DRIVE NOT READY";
  return {
      .entry = {},
      .rows =
          {
              {{71}, screen(notReady, 31, "CLOSE DRIVE DOOR")},
              {{53}, screen(notReady, 31, "DATA FILE NOT FOUND")},
          },
      .other = screen("DISK RITE PROTECTED", 27, "REMOVE RITE PROTECT TAB"),
  };
}

Handler NotesLoad(const NotesPlaces& p) {
  return FileHandler({false, "~X:S=LOAD/", p.loadScreen, p.programStart, p.programStart, false});
}

Handler NotesSave(const NotesPlaces& p) {
  return FileHandler({true, "~X:S=SAVE/", p.saveScreen, p.programStart, p.programStart, false});
}

Handler NotesProbe(int programStart) {
  return {.entry = {}, .rows = {}, .other = React({Say(17, 10, "DISK OR DRIVE NOT READY...."), Pause(3)}, Resume(programStart))};
}

Handler HeadLoad(const HeadPlaces& p) {
  return FileHandler({false, "~X:S=LOADP/", p.loadScreen, p.programStart, p.libraryStart, true});
}

Handler HeadSave(const HeadPlaces& p) {
  return FileHandler({true, "~X:S=SAVEP/", p.saveScreen, p.programStart, p.libraryStart, true});
}

Handler HeadProbe(int programStart) {
  return {.entry = {}, .rows = {}, .other = React({Say(17, 10, "DISK OR DRIVE NOT READY"), Pause(3)}, Resume(programStart))};
}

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
