// The end of entry: the capacity message, the save of the whole list, and
// the continuation options that lead on from it.
#include "format/number_format.h"
#include "datafile/data_file.h"
#include "entry/entry_program.h"
#include "forms/changed_on_disk.h"
#include "forms/exit_check.h"

EntryProgram::Place EntryProgram::Capacity() {
  con_.Cls();
  con_.Color(14, 0);
  con_.At(5, 20, "YOU HAVE REACHED TO CAPACITY OF" + drivePrefix_ + table_.FileName() + ".");
  con_.At(7, 20, table_.FileName() + "WILL BE SAVED TO THE DEFAULT DRIVE " + drivePrefix_);
  con_.At(10, 20, "STRIKE ANY KEY TO PROCEED..!!");
  m_.keyboard.Wait();
  WriteTest();
  con_.Cls();
  return Place::kSave;
}

// The whole save is one step: a full disk (after the new disk is in) and a
// drive put right are retried from the opening with the same list, so the
// disk gets the complete file. Until the close the old file stays whole.
//
// A failure that abandons the save (a bad disk, a path gone, a drive that
// stays not ready) would lead to the start screen, where the next file
// chosen replaces the typed records. The save handler leads to the
// continuation options instead and says so, so that A and END save the
// whole list again once the disk is put right; leaving it from there asks.
EntryProgram::Place EntryProgram::Save() {
  con_.Cls();
  const int count = table_.Count();
  recovery_.Install(&saveHandler_);
  try {
    if (SaveSteps(count)) savedCount_ = count;
  } catch (const ResumeAt&) {
  }
  recovery_.Install(mainHandler_);
  return Place::kContinuation;
}

bool EntryProgram::MayLeaveList() {
  if (table_.Count() <= savedCount_) return true;
  const std::string unsaved = NumberItem(table_.Count() - savedCount_) + "RECORDS HAVE NOT BEEN SAVED TO FILE ";
  if (AskExitCheck(con_, unsaved, drivePrefix_ + table_.FileName()) == ExitAnswer::kSave) return false;
  // Given up: the next file chosen replaces them without asking again.
  savedCount_ = table_.Count();
  return true;
}

bool EntryProgram::SaveSteps(int count) {
  bool notNow = false;
  recovery_.Step(kStepSave, [&] {
    notNow = !MayReplace();
    if (notNow) return;
    DataFileWriter writer(m_.disk, FullName());
    con_.Color(10, 0);
    con_.At(19, 10, "FILE ORIGINALLY ENTERED AS");
    con_.Color(5, 0);
    con_.At(19, 40, table_.FileName());
    con_.At(19, 5, NumberItem(count));
    con_.Color(10, 0);
    con_.At(21, 10, "IS NOW BEING SAVED AS");
    con_.Color(5, 0);
    con_.At(21, 40, table_.FileName());
    con_.Color(14, 0);
    con_.At(23, 10, "ENTRY NUMBER BEING SAVED TO");
    con_.At(23, 38, drivePrefix_ + table_.FileName());
    writer.WriteCount(count);
    con_.Color(10, 0);
    for (int n = 1; n <= count; ++n) {
      writer.WriteRecord(table_.At(n));
      con_.At(23, 5, NumberItem(n));
    }
    writer.Close();
    listIdentity_ = m_.disk.Identify(FullName());
  });
  return !notNow;
}

// Asked inside the save's step, so that a drive that fails on the way is
// met by the handler.
bool EntryProgram::MayReplace() {
  const ListFile list{drivePrefix_, [this](const std::string& n) { return state_.FullName(n); },
                      [this] { return ReadAnswer(); }, state_.DataAddress()};
  std::string name = table_.FileName();
  const bool replace = MayReplaceListFile(con_, m_.disk, list, name, listIdentity_);
  table_.SetFileName(name);
  return replace;
}

// An abandoned save leaves its list here to be saved again: a listing that
// fails as well must not take it away, so the options follow without it.
EntryProgram::Place EntryProgram::Continuation() {
  auto heading = [&] {
    con_.Cls();
    con_.Color(11, 0);
    con_.PrintLine("                        PRESENT " + drivePrefix_ + " DRIVE FILES");
    con_.PrintLine();
  };
  heading();
  // Met by the save's handler: what gives the listing up says it comes
  // back here, where the list still waits.
  recovery_.Install(&saveHandler_);
  try {
    Listing();
  } catch (const ResumeAt&) {
    heading();
  }
  recovery_.Install(mainHandler_);
  con_.PrintLine();
  con_.PrintLine();
  con_.Color(14, 0);
  con_.PrintLine();
  con_.PrintLine(" CONTINUATION OPTIONS....ENTER YOUR SELECTION.?");
  con_.PrintLine();
  PrintFrom(20, "(A).......... ADD FURTHER ENTERIES TO " + drivePrefix_ + table_.FileName());
  PrintFrom(20, "(L).......... LOAD A NEW FILE FOR ENTERY ADDITIONS");
  PrintFrom(20, "(Q).......... QUIT - RETURN TO THE MAIN KORVELL MENU.");
  for (;;) {
    const Key key = m_.keyboard.Wait();
    if (key.IsLetter('A')) {
      con_.Cls();
      return Place::kRecordForm;
    }
    if (key.IsLetter('L')) return Place::kStartScreen;
    if (key.IsLetter('Q')) {
      if (!MayLeaveList()) return Place::kSave;
      con_.Cls();
      return Place::kLeave;
    }
    m_.speaker.Beep();
  }
}
