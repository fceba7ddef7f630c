// What KVSIDE1 and KVSIDE2 share: their places, the recovery handler, the
// data file choice, the print run with its progress, and the notices.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/common_state.h"
#include "forms/field_editor.h"
#include "recovery/recovery.h"
#include "datafile/record_table.h"
#include "platform/machine.h"
#include "screenmgr/console.h"

// The places of both print programs, in the order the user meets them.
enum class SidePlace : int {
  kStart,
  kCount,  // KVSIDE1: the number of cards
  kFilePrompt,
  kReady,
  kRun,
  kStopped,
  kDone,
  kLeave,
};

// One card as the printer gets it: each printer line's bytes, line end
// included. A double card holds the reply card's lines after its own.
using CardBytes = std::vector<std::string>;

// `text` cut or filled with blanks to `width`: a value never runs past its
// place, and a shorter one blanks what stood there before.
std::string Fit(const std::string& text, int width);

// The records of the list that are not deleted (all ten fields empty).
int LiveRecords(const RecordTable& table);

class PrintSession {
 public:
  explicit PrintSession(Machine& machine);

  // The loop of places: `place` carries out the program's own places and
  // names the next; the closing notice and the way back are the same for
  // both programs. Returns the program to hand over to, KVMENU.
  std::string Run(const std::function<SidePlace(SidePlace)>& place);

  // The start-up steps and the library; the handler is active from here on.
  void Start();

  // The notice box with two lines; waits for a key.
  void Notice(const std::string& first, const std::string& second);

  // The data file prompt on its own screen, with what the file is for. True
  // with the file read into `table` and at least one live record in it;
  // false when the user went back.
  bool ChooseDataFile(const std::string& purpose, RecordTable& table);
  // Rows 22 and 23 of the data file screen, kept until the next prompt.
  void FileMessage(const std::string& first, const std::string& second);

  // Prints cards 1 to `count`, each one job, showing card k of N. Esc typed
  // during a card stops the run after it. Returns the cards printed; a
  // stop at the printer prompt resumes at kStopped instead.
  int PrintCards(int count, const std::function<CardBytes(int)>& card);
  int Printed() const { return printed_; }
  int Count() const { return count_; }
  // The card being printed when the run was stopped; 0 between cards.
  int Unfinished() const { return unfinished_; }
  // The closing notice of a run: done, or stopped.
  void RunNotice();

  // Waits for Enter (true) or Esc (false); other keys are ignored.
  bool EnterOrEsc();

  Machine& m;
  Console con;
  CommonState state;

 private:
  void ShowProgress(int card);
  bool EscTyped();

  const Handler handler_;
  Recovery recovery_;
  std::string fileName_;
  std::string fileMessage_[2];
  // The field editor's result, as the one copy of the editor keeps it.
  std::string answer_;
  int count_ = 0;
  int printed_ = 0;
  int unfinished_ = 0;
};

// Numbers of the steps that can fail, shown in the error line.
namespace side_steps {
inline constexpr int kListing = 10;
inline constexpr int kReadFile = 20;
inline constexpr int kPrintLine = 30;
inline constexpr int kEndJob = 40;
}  // namespace side_steps
