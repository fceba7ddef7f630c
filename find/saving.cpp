// Writing the whole list back to its data file, and the low-memory screen
// that makes the user save or drop the changes before the file is loaded afresh.
#include "format/number_format.h"
#include "datafile/data_file.h"
#include "forms/changed_on_disk.h"
#include "forms/exit_check.h"
#include "find/find_program.h"

// The whole write is one step: a full disk (once the new disk is in) and a
// drive put right start the write again from its beginning, so the disk
// always gets the complete file, and the old file stays whole until the
// new one is closed. A write the handler abandons goes on where the list
// handler leads (the search menu, the list and its changes still held);
// the counts of unsaved changes are the callers' and change only once the
// write has happened.
bool FindProgram::Rewrite(bool withMessage) {
  const std::string name = fileName_;
  bool again = false;
  bool notNow = false;
  try {
    const bool done = RunStep(
        kStepSave,
        [&] {
          notNow = !MayReplace();
          if (notNow) return;
          // A write started again always says so.
          if (withMessage || again) {
            con_.Color(29, 0);
            con_.At(10, 20, " SAVING THE CORRECTED ENTRY TO THE DISK FILE");
          }
          DataFileWriter writer(m_.disk, FullName());
          writer.WriteCount(table_.Count());
          for (int k = 1; k <= table_.Count(); ++k) writer.WriteRecord(table_.At(k));
          writer.Close();
          listIdentity_ = m_.disk.Identify(FullName());
        },
        &again);
    return done && !notNow;
  } catch (const ResumeAt&) {
    // A file-name return forgets the name; the list still belongs to it.
    fileName_ = name;
    throw;
  }
}

// Asked inside the write's step, so that a drive that fails on the way is
// met by the handler.
bool FindProgram::MayReplace() {
  const ListFile list{drivePrefix_, [this](const std::string& n) { return state_.FullName(n); },
                      [this] { return ReadAnswer(12); }, state_.DataAddress()};
  return MayReplaceListFile(con_, m_.disk, list, fileName_, listIdentity_);
}

// This change is counted before the write, so that a write given up leaves
// it among the unsaved ones.
void FindProgram::WriteAtOnce(bool withMessage) {
  ++changedCount_;
  if (!Rewrite(withMessage)) return;
  menuSaveFlag_ = false;
  changedCount_ = 0;
}

// The question comes back whenever a change is unsaved, also one made after
// a save from the search menu: that save is counted off in ChangedCount, so
// anything counted since is unsaved and must not be lost without asking.
bool FindProgram::ExitCheck() {
  con_.Cls();
  if (changedCount_ <= 0) return true;
  // What it writes is the list's: a failure is met by the list's handler.
  recovery_.Install(&listHandler_);
  if (AskExitCheck(con_, NumberItem(changedCount_) + "RECORDS HAVE BEEN CHANGED IN FILE ", fileName_) ==
      ExitAnswer::kDrop) {
    changesGivenUp_ = true;
    return true;
  }
  if (!Rewrite(true)) return false;
  changedCount_ = 0;
  menuSaveFlag_ = false;
  con_.Cls();
  return true;
}

bool FindProgram::MayLeaveList() {
  if (changedCount_ <= 0 || changesGivenUp_) return true;
  return ExitCheck();
}

FindProgram::Place FindProgram::LowMemory() {
  for (;;) {
    con_.Cls();
    con_.Color(14, 4);
    con_.At(5, 12, NumberItem(changedCount_) + "RECORDS HAVE BEEN CHANGED NOT SAVED TO THE DISK FILE.");
    con_.Color(14, 0);
    con_.At(8, 18, NumberItem(FreeMemory()) + " BYTES OF AVAILABLE MEMORY REMAINS");
    con_.Color(10, 0);
    con_.At(10, 13, "CHANGES IN MEMORY MUST BE SAVED TO DISK OR ABANDONED.");
    con_.Color(14, 0);
    con_.At(13, 13, "SELECT ONE OF THE FOLLOWING OPTIONS.");
    con_.Color(10, 0);
    con_.At(15, 22, "SAVE CHANGES TO THE DATA DISK FILE .......S");
    con_.At(17, 22, "ABANDON DATA CHANGES IN MEMORY............N");
    con_.Color(14, 0);
    recovery_.ShowPendingReason({20, 13});
    for (;;) {
      const Key key = m_.keyboard.Wait();
      if (key.IsLetter('N')) {
        changedCount_ = 0;
        menuSaveFlag_ = false;
        return Place::kStart;
      }
      if (key.IsLetter('S')) {
        con_.Cls();
        // Not written: the changes are still only in memory, and the
        // choice is offered again.
        if (!Rewrite(true)) break;
        menuSaveFlag_ = false;
        changedCount_ = 0;
        return Place::kStart;
      }
      m_.speaker.Beep();
    }
  }
}
