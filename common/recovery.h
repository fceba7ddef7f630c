// Recovery handlers: what a program does when a disk, printer or memory
// operation fails. A handler is a table from failure code to a reaction.
//
// A program:
//   - keeps its handlers as members, built once from recovery_tables.h with
//     the numbers of its own places (`recovery_tables::EntryMain({...})`);
//   - builds one Recovery with a RecoveryContext of callbacks that read its
//     drive prefix, file name and so on at the moment of a failure;
//   - installs a handler with Install(&handler); it stays active until
//     another is installed (the handler must outlive its installation);
//   - runs every operation that may fail as Step(number, lambda): retry and
//     skip are carried out there, and a resume throws ResumeAt out of it;
//   - catches ResumeAt in its loop of places and goes on at `place`.
#pragma once

#include <functional>
#include <string>

#include "common/recovery_handler.h"
#include "platform/dos_error.h"
#include "screenmgr/console.h"

// Thrown by a reaction that abandons the operation; the program's loop of
// places catches it and goes on at `place` (the program's own numbering).
struct ResumeAt {
  int place;
};

// A program's loop of places: `go` runs the place and names the next one,
// and a reaction that resumes goes on at the place it names. Ends when the
// place reached is `last`.
template <class Place, class Go>
void RunPlaces(Place first, Place last, Go&& go) {
  Place place = first;
  while (place != last) {
    try {
      place = go(place);
    } catch (const ResumeAt& resume) {
      place = static_cast<Place>(resume.place);
    }
  }
}

// What the reaction needs to know about the program at the moment of the
// failure. Every member may be left empty: an empty text reads as "", an
// empty action does nothing.
struct RecoveryContext {
  std::function<std::string()> drivePrefix = {};      // "B:"
  std::function<std::string()> directoryPrefix = {};  // "MAIL\" or ""
  std::function<std::string()> fileName = {};         // the file concerned, as typed
  std::function<std::string()> operationCode = {};    // KVMENU: "1", "2", "3" or ""
  std::function<void()> closeAll = {};                // close every file the program has open
  std::function<void()> closeWrittenFile = {};
  std::function<void()> closePrinter = {};
  std::function<void()> emptyFileName = {};
  std::function<void()> emptyHeldDirectory = {};
};

class Recovery {
 public:
  Recovery(Console& console, RecoveryContext context);

  void Install(const Handler* handler) { active_ = handler; }
  const Handler* Active() const { return active_; }

  // Runs one step. On a DosError the active handler reacts: retry runs the
  // step again, skip returns, resume throws ResumeAt. Without an active
  // handler the error travels on.
  void Step(int stepNumber, const std::function<void()>& step);

 private:
  Ending::Kind React(const Handler& handler, int code, int stepNumber);
  Ending::Kind Finish(const Ending& ending, int code, int stepNumber);
  void Run(const std::vector<Piece>& list, int code, int stepNumber);
  void Run(const Piece& piece, int code, int stepNumber);
  void WaitKey(bool spaceOnly);
  void Call(Hook hook);
  std::string Resolve(const Text& text) const;
  void Write(const pieces::Say& say);

  Console& con_;
  RecoveryContext context_;
  const Handler* active_ = nullptr;
};
