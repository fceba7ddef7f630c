// Every recovery handler of the suite as data, one function per handler.
// A program passes the numbers of its own places and installs the result.
//
// Places are the program's own small numbers; each table resumes only at
// the places named in its struct. The program builds its handlers once,
// keeps them as members and installs them by address:
//
//   enum Place { kStart, kAddExisting, ... };
//   const Handler mainHandler_ = recovery_tables::EntryMain({.programStart = kStart,
//                                                            .filePrompt = kAddExisting});
//   recovery_.Install(&mainHandler_);
//
// Where a table says "resume at the beginning of the save" (a full disk) the
// reaction ends in a retry: the program runs its whole save as one step, so
// the retry starts the save from its beginning with the same records, and
// the operation that asked for the save goes on after it as after success.
#pragma once

#include "recovery/recovery_handler.h"

namespace recovery_tables {

struct EntryPlaces {
  int programStart;  // the start screen, drawn as at the hand-over
  // Where the file name was typed: the beginning of "add to an existing
  // file" or of "create a new file" (write test, probe, prompt).
  int filePrompt;
};
// KVENTRY: active from the program's start; one for each file prompt.
Handler EntryMain(const EntryPlaces& places);
// KVENTRY: installed for the save of the list. A reaction that gives the
// save up leads to the continuation options, where the typed records are
// still held to be saved again, and says so; the other rows are the main
// handler's.
Handler EntrySave(const EntryPlaces& places, int continuation);
// KVENTRY: installed by the write test for its duration.
Handler EntryWriteTest(int programStart);

struct FindPlaces {
  int programStart;  // restart: the start screen drawn anew
  int startKeyWait;  // the start screen's wait for a key, without the drive line
  int filePrompt;
};
// KVFIND: installed when a file phase begins.
Handler FindMain(const FindPlaces& places);
// KVFIND: installed while a list is held (the search menu and what is
// reached from it). A reaction that abandons a print or a save, and the
// way out of a printer or drive that stays bad, lead to the search menu,
// where the list and its changes are still held, and say so; a failure
// without a row goes there at once, its error line kept for the menu.
Handler FindList(const FindPlaces& places, int searchMenu);
Handler FindWriteTest(int programStart);

struct NotesPlaces {
  int programStart;  // the menu drawn anew
  int loadScreen;    // beginning of the load, which draws its screen anew
  int saveScreen;
};
Handler NotesLoad(const NotesPlaces& places);
Handler NotesSave(const NotesPlaces& places);
// The drive probe's own handler: any failure gives the not-ready message.
Handler NotesProbe(int programStart);

struct HeadPlaces {
  int programStart;  // the menu drawn anew
  int libraryStart;  // the program's start by way of its library command
  int loadScreen;
  int saveScreen;
};
Handler HeadLoad(const HeadPlaces& places);
Handler HeadSave(const HeadPlaces& places);
Handler HeadProbe(int programStart);

struct MenuPlaces {
  int directoryScreen;
};
// KVMENU: armed by make, erase and change on the directory screen. The
// context's operationCode picks the failure box.
Handler MenuDirectory(const MenuPlaces& places);

struct SidePlaces {
  int filePrompt;  // the data file prompt, listing drawn anew
  int stopped;     // the end of a print run the user stopped
  int leave;       // back to KVMENU
};
// KVSIDE1 and KVSIDE2: active from the program's start. A printer that is
// not ready gets the printer prompt, then a new attempt at the failed line,
// or Esc stops the run; every reason waits for a key before work goes on.
Handler SideMain(const SidePlaces& places);

}  // namespace recovery_tables
