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
//
// A reason shown stays readable until the user acts. Where a row goes back
// to a place that draws its screen anew (KVNOTES' and KVHEAD's "back to the
// prompt", KVENTRY's skip before its start screen), the ending keeps the
// reason, and that place calls one thing once its screen is drawn:
//
//   con_.Print("~X:S=LOAD/");  ...  // the prompt's screen, the listing
//   recovery_.ShowPendingReason();  // the reason again where it stood
//   editor_.Edit(...);              // the first key typed takes it away
//
// ShowPendingReason(Position) puts it elsewhere, on a screen that uses the
// reason's own place. Without a reason pending it does nothing; a new
// failure, or a key typed before the place shows it, forgets the reason.
// A place that does not show it (a step skipped, the work going on to a
// screen that does not know of failures) gets it at the next wait for a
// key, where it stood.
//
// A handler with a `wayOut` (recovery_handler.h) takes it when a failure
// comes straight back to a place that can never be reached, and when a
// row that retries on any key has retried in vain kRetriesBeforeWayOut
// times (the drive still not ready), so no failure repeats for ever
// without a key that leads out.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "recovery/recovery_handler.h"
#include "recovery/recovery_reason.h"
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
  static constexpr int kRetriesBeforeWayOut = 2;

  Recovery(Console& console, RecoveryContext context);

  void Install(const Handler* handler) { active_ = handler; }
  const Handler* Active() const { return active_; }

  // Runs one step. On a DosError the active handler reacts: retry runs the
  // step again, skip returns, resume throws ResumeAt. Without an active
  // handler the error travels on.
  void Step(int stepNumber, const std::function<void()>& step);

  // Shows the reason the last reaction kept, until the next key; see above.
  void ShowPendingReason();
  void ShowPendingReason(Position at);

 private:
  // The reaction that resumed last, to tell a failure that comes straight
  // back from one the user met again after typing.
  struct LastResume {
    const Handler* handler;
    int code;
    int stepNumber;
    std::uint64_t keys;  // keys handed over when it resumed
  };

  // `retriedInVain`: how often the step has failed again with this code
  // right after the handler retried it.
  Ending::Kind React(const Handler& handler, int code, int stepNumber, int retriedInVain);
  bool ComesStraightBack(const Handler& handler, int code, int stepNumber) const;
  Ending::Kind Finish(const Handler& handler, const Ending& ending, int code, int stepNumber);
  void Run(const std::vector<Piece>& list, int code, int stepNumber);
  void Run(const Piece& piece, int code, int stepNumber);
  void WaitKey(bool spaceOnly);
  void Call(Hook hook);
  std::string Resolve(const Text& text) const;
  void Write(const pieces::Say& say);

  Console& con_;
  RecoveryContext context_;
  const Handler* active_ = nullptr;
  std::optional<ShownReason> reasonShown_;  // by the reaction running now
  // The reason kept for the next place. Shared with the keyboard's hook
  // that shows it at the next wait when no place has (the hook may outlive
  // this program on a machine that runs the next one).
  struct Pending {
    std::optional<ShownReason> reason;
    std::uint64_t keysWhenKept = 0;
  };
  static void ShowPending(Machine& machine, Pending& pending, std::optional<Position> at);
  std::shared_ptr<Pending> pending_ = std::make_shared<Pending>();
  std::optional<LastResume> lastResume_;
};
