// Choosing the data file and loading it whole into memory: the file phase,
// the file prompt with the listing of the data directory, and the loading.
#include <utility>

#include "forms/directory_listing.h"
#include "format/number_format.h"
#include "datafile/data_file.h"
#include "datafile/text_store.h"
#include "find/find_program.h"

namespace {

// "FILENAME.EXT"
constexpr int kFileNameWidth = 12;

}  // namespace

FindProgram::Place FindProgram::FilePhase() {
  if (!MayLeaveList()) return Place::kSearchMenu;
  changedCount_ = 0;
  menuSaveFlag_ = false;
  m_.keyboard.DiscardTypeAhead();
  recovery_.Install(&mainHandler_);
  m_.keyboard.CapsLockOn();
  return Place::kFilePrompt;
}

FindProgram::Place FindProgram::FilePrompt() {
  if (!MayLeaveList()) return Place::kSearchMenu;
  con_.Cls();
  con_.Color(0, 12);
  con_.At(1, 1, std::string(78, ' '));
  con_.Color(10, 0);
  con_.At(3, 1, drivePrefix_ + " DRIVE FILES                     ENTER  Q  TO ABANDON THIS FUNCTION");
  con_.Locate(5, 1);
  Listing();
  con_.Color(14, 0);
  con_.PrintLine();
  con_.PrintLine("                        ENTRY                               MAT - FILE NAME.XXX");
  con_.PrintLine();
  con_.PrintLine();
  con_.Color(12, 0);
  // A name that failed is told on the empty row 2 until the next is typed.
  bool first = true;
  for (;;) {
    con_.Print(" WHAT IS THE NAME AND EXTENSION (IF ANY) OF THE FILE TO BE PRINTED ");
    if (std::exchange(first, false)) recovery_.ShowPendingReason({2, 1});
    const std::string answer = ReadAnswer(kFileNameWidth);
    if (answer == "Q" || answer == "q") {
      con_.Color(14, 0);
      con_.Cls();
      return Place::kStart;
    }
    if (!answer.empty()) {
      fileName_ = answer;
      return Place::kLoading;
    }
    m_.speaker.Beep();
  }
}

void FindProgram::Listing() { ShowDataFiles(con_, recovery_, m_.disk, state_.DataAddress(), kStepListing); }

void FindProgram::ShowLoadingScreen() {
  con_.Cls();
  con_.Color(28);
  con_.At(15, 25, " HOLD ON WHILE I GET YOUR DATA ! ");
  con_.Color(7);
  con_.Color(14, 0);
  con_.At(23, 15, "ENTERIES BEING LOADED INTO MEMORY FROM");
  con_.TextAt(23, 55, drivePrefix_ + fileName_);
  con_.Color(10, 0);
}

// Each read is a step of its own, so that a drive put right goes on with
// the read that failed. The list is read aside: the table in memory changes
// only when a whole file has been read, and every way back to the search
// menu loads a file again.
FindProgram::Place FindProgram::Loading() {
  bool interrupted = true;
  auto screen = [&] {
    // A reaction clears the screen; the loading screen comes back with the retry.
    if (!interrupted) return;
    ShowLoadingScreen();
    interrupted = false;
  };
  RecordTable loaded;
  loaded.SetFileName(fileName_);
  std::optional<DataFileReader> reader;
  const std::string fullName = FullName();
  RunStep(
      kStepLoad,
      [&] {
        screen();
        reader.emplace(m_.disk, fullName);
      },
      &interrupted);
  int count = 0;
  RunStep(
      kStepLoad,
      [&] {
        screen();
        count = reader->ReadCount();
      },
      &interrupted);
  long held = text_store::Cost(fileName_) + text_store::Cost(criterion_);
  for (int k = 1; k <= count; ++k) {
    RunStep(
        kStepLoad,
        [&] {
          screen();
          AddressRecord record = reader->ReadRecord();
          // A list whose texts do not fit the memory cannot be searched.
          if (held + text_store::Cost(record) > text_store::kSize) throw DosError(dos::kOutOfMemory);
          held += text_store::Cost(record);
          loaded.At(k) = std::move(record);
        },
        &interrupted);
    con_.At(23, 10, NumberItem(k));
  }
  loaded.SetCount(count);
  listIdentity_ = reader->Identity();
  reader.reset();
  table_ = std::move(loaded);
  changesGivenUp_ = false;
  con_.Color(7, 0);
  return Place::kSearchMenu;
}
