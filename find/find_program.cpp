// KVFIND's loop of places, its start screen and leaving, and the helpers
// every place uses: typed answers, the free-memory figure, steps under the handler.
#include "find/find_program.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include "common/disk_checks.h"
#include "forms/field_editor.h"
#include "recovery/recovery_tables.h"
#include "common/startup.h"
#include "datafile/text_store.h"

namespace {

// Sixteen bits with a sign place: "-32768".
constexpr int kNumberWidth = 6;

// A typed answer stops short of the last column, so that the cursor after
// the last character never wraps onto the next line.
constexpr int kLastAnswerColumn = 79;

}  // namespace

// A file being read is taken whole when it is opened, a file being written
// lives inside the step that writes it, and the printer is opened for each
// line: a reaction finds nothing open, so "close all", "close the file being
// written" and "close the printer channel" have nothing left to do.
FindProgram::FindProgram(Machine& machine)
    : m_(machine),
      con_(machine),
      state_(machine.common),
      mainHandler_(recovery_tables::FindMain({.programStart = static_cast<int>(Place::kStart),
                                              .startKeyWait = static_cast<int>(Place::kStartKeyWait),
                                              .filePrompt = static_cast<int>(Place::kFilePrompt)})),
      listHandler_(recovery_tables::FindList({.programStart = static_cast<int>(Place::kStart),
                                              .startKeyWait = static_cast<int>(Place::kStartKeyWait),
                                              .filePrompt = static_cast<int>(Place::kFilePrompt)},
                                             static_cast<int>(Place::kSearchMenu))),
      writeTestHandler_(recovery_tables::FindWriteTest(static_cast<int>(Place::kStart))),
      recovery_(con_, RecoveryContext{.drivePrefix = [this] { return drivePrefix_; },
                                      .directoryPrefix = [this] { return directoryPrefix_; },
                                      .fileName = [this] { return fileName_; },
                                      .emptyFileName = [this] { fileName_.clear(); }}) {}

std::string RunFind(Machine& machine) { return FindProgram(machine).Run(); }

std::string FindProgram::Run() {
  RunPlaces(Place::kStart, Place::kLeave, [this](Place place) {
    switch (place) {
      case Place::kStart:
        return Start();
      case Place::kStartKeyWait:
        return StartKeyWait();
      case Place::kFilePhase:
        return FilePhase();
      case Place::kFilePrompt:
        return FilePrompt();
      case Place::kLoading:
        return Loading();
      case Place::kSearchMenu:
        return SearchMenu();
      case Place::kLeave:
        break;
    }
    return Place::kLeave;
  });
  Leave();
  return "KVMENU";
}

FindProgram::Place FindProgram::Start() {
  directoryPrefix_ = state_.DirectoryPrefix();
  TakeStartupSteps(m_, startup::kFind);
  con_.Print("~X:S=SEARCH/");
  searchMode_ = SearchMode::kOff;
  drivePrefix_ = state_.DrivePrefix();
  con_.Color(15, 1);
  con_.At(1, 20, " DRIVE " + drivePrefix_ + " IS THE DEFAULT DATA DRIVE ");
  con_.At(24, 34, "ROUTINE LOADED");
  con_.Color(14, 0);
  // A failure that restarts the program at once is still to be read here.
  recovery_.ShowPendingReason({22, 30});
  return StartKeyWait();
}

FindProgram::Place FindProgram::StartKeyWait() {
  for (;;) {
    const Key key = m_.keyboard.Wait();
    // A failure may have restarted the program with a list still held.
    if ((key.IsChar('0') || key == keys::kSpace) && !MayLeaveList()) return Place::kSearchMenu;
    if (key.IsChar('0')) return Place::kLeave;
    if (key == keys::kSpace) {
      con_.Color(4, 1);
      con_.At(24, 33, "PLEASE STAND BY");
      con_.Color(14, 0);
      WriteTest(recovery_, m_.disk, drivePrefix_, writeTestHandler_, mainHandler_);
      return Place::kFilePhase;
    }
    m_.speaker.Beep();
  }
}

void FindProgram::Leave() {
  con_.Color(15, 1);
  con_.At(1, 15, " PLEASE STAND BY - I AM RETURNING TO THE MAIN MENU ");
  con_.Color(15, 0);
}

std::string FindProgram::ReadAnswer(int width) {
  const int row = m_.display.Row();
  const int col = m_.display.Col();
  FieldEditor editor(con_, editor_variants::kFind);
  int endFlag = 0;
  std::string answer;
  editor.Edit(row, col, std::min(width, kLastAnswerColumn - col + 1), endFlag, answer);
  return answer;
}

// A typed answer that is not a whole number of sixteen bits is asked for
// again at the same place, as the PC's input did, rather than taken as 0.
int FindProgram::ReadNumber() {
  const int row = m_.display.Row();
  const int col = m_.display.Col();
  for (;;) {
    con_.Locate(row, col);
    const std::string answer = ReadAnswer(kNumberWidth);
    if (answer.empty()) return 0;
    int value = 0;
    const char* first = answer.data();
    const char* last = answer.data() + answer.size();
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec == std::errc() && end == last && value >= std::numeric_limits<std::int16_t>::min() &&
        value <= std::numeric_limits<std::int16_t>::max())
      return value;
    m_.speaker.Beep();
  }
}

// The list's records, the file name, the last criterion and the form being
// corrected (while there is one) are what the store holds.
long FindProgram::FreeMemory() const {
  using text_store::Cost;
  return text_store::kSize - Cost(table_) - Cost(fileName_) - Cost(criterion_) - (form_ ? Cost(*form_) : 0);
}

bool FindProgram::RunStep(int step, const std::function<void()>& work, bool* interrupted) {
  bool done = false;
  recovery_.Step(step, [&] {
    try {
      work();
    } catch (const DosError&) {
      if (interrupted) *interrupted = true;
      throw;
    }
    done = true;
  });
  return done;
}
