// KVENTRY: the start screen, choosing or creating a data file, typing records
// into the form with constant values, saving the list whole.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "common/common_state.h"
#include "recovery/recovery.h"
#include "datafile/address_record.h"
#include "datafile/record_table.h"
#include "platform/machine.h"
#include "screenmgr/console.h"

class EntryProgram {
 public:
  explicit EntryProgram(Machine& machine);

  // Returns the program to hand over to: always KVMENU.
  std::string Run();

 private:
  // The places the program goes between, in the order the user meets them.
  // The recovery handlers resume at the first two.
  enum class Place : int {
    kStartScreen,
    kAddToExistingFile,
    kCreateNewFile,
    kOverwriteQuestion,
    kRecordForm,
    kCapacity,
    kSave,
    kContinuation,
    kLeave,
  };

  // How one pass over the record form's fields ended.
  enum class Pass { kTyped, kEnded, kConstants };

  // The numbers of the steps that can fail, shown in the error line.
  enum Step : int {
    kStepDriveProbe = 20,
    kStepListing = 30,
    kStepLoad = 40,
    kStepExistenceTest = 50,
    kStepSave = 60,
  };

  Place StartScreen();
  Place AddToExistingFile();
  // False when the file could not be held; the list is then unchanged.
  bool LoadFile();
  Place CreateNewFile();
  Place NameTheNewFile(const std::string& name);
  bool FileIsThere();
  Place OverwriteQuestion();
  Place RecordForm();
  Pass TypeFields();
  bool EditState();
  void ConstantDataForm();
  void EditConstants();
  Place Capacity();
  Place Save();
  // False when the user keeps the records in memory for now.
  bool SaveSteps(int count);
  // Before the file is replaced: true when it is the file the list was
  // read from (or the user chose to replace it or to write another file).
  bool MayReplace();
  // Every way that leaves the records typed (a file chosen at the start
  // screen, the hand-over) passes here: records not yet saved and not
  // given up are asked about first. False when the user chose to save.
  bool MayLeaveList();
  Place Continuation();
  void Leave();

  // The main handler of the file prompt `prompt`, installed, then the write
  // test and the drive probe, before a file is chosen there.
  void CheckTheDrive(Place prompt);
  void WriteTest();
  void Listing();
  // Reads a line typed up to Enter where the cursor stands.
  std::string ReadAnswer();
  void EmptyLine();
  void PrintFrom(int col, const std::string& text);
  long FreeMemory(bool typing) const;
  // True when the step ran to its end; false when the handler skipped it.
  bool RunStep(int step, const std::function<void()>& work);

  std::string DataDirectory() { return state_.DataAddress(); }
  std::string FullName() { return state_.FullName(table_.FileName()); }

  Machine& m_;
  Console con_;
  CommonState state_;
  // The main handler, one for each file prompt: a file-name return goes
  // back to the prompt where the name was typed. `mainHandler_` is the one
  // of the prompt chosen last.
  const Handler addFileHandler_;
  const Handler newFileHandler_;
  const Handler* mainHandler_ = &addFileHandler_;
  const Handler writeTestHandler_;
  // Installed for the save: what gives it up leads to the continuation options.
  const Handler saveHandler_;
  Recovery recovery_;
  std::string drivePrefix_;
  bool firstStart_ = true;

  RecordTable table_;
  // How many of the table's records the data file holds: those loaded, or
  // all of them after a save. The rest exist only in memory.
  int savedCount_ = 0;
  // The data file as it was read, found or last written: a file another
  // tool has written since is not overwritten unasked.
  FileIdentity listIdentity_;
  AddressRecord constants_;
  // Record N + 1 while it is typed; it joins the table when confirmed.
  AddressRecord typing_;
  // The field editor's result, shared by every call as the program's one
  // copy of the editor keeps it: End leaves the older result in place.
  std::string answer_;
};

std::string RunEntry(Machine& machine);
