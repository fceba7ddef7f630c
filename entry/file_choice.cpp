// Choosing the file records are typed for: adding to an existing file, which
// loads it whole, or creating a new one, with the overwrite question.
#include "common/disk_checks.h"
#include "format/number_format.h"
#include "datafile/data_file.h"
#include "entry/entry_program.h"

namespace {
bool IsQuit(const std::string& answer) { return answer == "Q" || answer == "q"; }
}  // namespace

EntryProgram::Place EntryProgram::AddToExistingFile() {
  CheckTheDrive(Place::kAddToExistingFile);
  for (;;) {
    con_.Cls();
    con_.At(2, 52, "AVAILABLE MEMORY =");
    con_.At(2, 70, NumberItem(FreeMemory(false)));
    con_.Color(14, 0);
    con_.At(2, 1, "ENTER  Q  TO ABANDON OPERATION");
    con_.Color(10, 0);
    EmptyLine();
    con_.PrintLine(drivePrefix_ + " DRIVE DIRECTORY");
    con_.PrintLine();
    Listing();
    con_.PrintLine();
    con_.PrintLine("              ENTRY FORMAT - FILE NAME.EXT");
    con_.PrintLine();
    con_.Color(12, 0);
    con_.Print(" .....ENTER THE FILE NAME AND EXTENSION..(IF ANY)..?  ");
    const std::string answer = ReadAnswer();
    if (answer.empty()) {
      m_.speaker.Beep();
      con_.Cls();
      con_.Color(10, 0);
      continue;
    }
    if (IsQuit(answer)) return Place::kStartScreen;
    table_.SetFileName(answer);
    if (!LoadFile()) return Place::kStartScreen;
    con_.Cls();
    return Place::kRecordForm;
  }
}

bool EntryProgram::LoadFile() {
  con_.Color(28);
  con_.Locate(m_.display.Row(), 10);
  con_.Print(" HOLD ON WHILE I GET YOUR DATA ! ");
  con_.Color(7);
  // Read aside, so that the list in memory changes only with a whole file.
  RecordTable loaded;
  loaded.SetFileName(table_.FileName());
  FileIdentity identity;
  const bool read = RunStep(kStepLoad, [&] {
    DataFileReader reader(m_.disk, FullName());
    identity = reader.Identity();
    con_.Color(14, 0);
    con_.At(23, 10, "ENTRY NUMBER BEING LOADED IN TO MEMORY FROM");
    con_.At(23, 54, drivePrefix_ + table_.FileName());
    const int count = reader.ReadCount();
    con_.Color(10, 0);
    for (int n = 1; n <= count; ++n) {
      loaded.At(n) = reader.ReadRecord();
      con_.At(23, 5, NumberItem(n));
    }
    loaded.SetCount(count);
  });
  // Skipped (a count the table has no room for), there is no list to go on
  // with: taken as empty, the save would overwrite the file with only the
  // records typed now.
  if (!read) return false;
  table_ = std::move(loaded);
  savedCount_ = table_.Count();
  listIdentity_ = identity;
  return true;
}

EntryProgram::Place EntryProgram::CreateNewFile() {
  CheckTheDrive(Place::kCreateNewFile);
  for (;;) {
    con_.Cls();
    con_.Color(0, 4);
    con_.At(1, 1, std::string(79, ' '));
    con_.Color(10, 0);
    con_.At(2, 1, drivePrefix_ + "DRIVE DIRECTORY");
    con_.Color(14, 0);
    con_.At(2, 30, "ENTER  Q  TO ABANDON THIS FUNCTION");
    con_.PrintLine();
    con_.PrintLine();
    Listing();
    con_.Color(14, 0);
    con_.PrintLine();
    con_.PrintLine("                  ENTRY FORMAT - FILE NAME.EXT");
    con_.Color(10, 0);
    con_.PrintLine();
    con_.Color(12, 0);
    PrintFrom(18, " YOU ARE CREATING A NEW FILE");
    con_.PrintLine();
    con_.Color(10, 0);
    con_.Print("ENTER THE NAME OF YOUR NEW DATA FILE ??  ");
    const std::string answer = ReadAnswer();
    if (answer.empty()) {
      con_.Cls();
      con_.Color(10, 0);
      continue;
    }
    if (IsQuit(answer)) return Place::kStartScreen;
    return NameTheNewFile(answer);
  }
}

EntryProgram::Place EntryProgram::NameTheNewFile(const std::string& name) {
  table_.SetFileName(name);
  con_.Cls();
  if (FileIsThere()) return Place::kOverwriteQuestion;
  con_.Cls();
  table_.SetCount(0);
  savedCount_ = 0;
  return Place::kRecordForm;
}

// Only a missing file is "not there". Any other failure (a bad name, a
// directory of that name, a missing path) would make the save fail after
// all the records were typed, and they could not be reached again; the main
// handler reports it now, before anything is typed; so does a name the
// disk checks keep for themselves, which a probe would find in its way.
bool EntryProgram::FileIsThere() {
  bool there = false;
  RunStep(kStepExistenceTest, [&] {
    RefuseCheckFileName(FullName(), DataDirectory());
    try {
      DataFileReader probe(m_.disk, FullName());
      there = true;
      // The file Y agrees to overwrite; another tool's later one is asked about.
      listIdentity_ = probe.Identity();
    } catch (const DosError& e) {
      if (e.code != dos::kFileNotFound) throw;
      there = false;
      listIdentity_ = FileIdentity{};
    }
  });
  return there;
}

EntryProgram::Place EntryProgram::OverwriteQuestion() {
  for (;;) {
    con_.Cls();
    con_.Color(14, 0);
    con_.At(1, 1, drivePrefix_ + table_.FileName() + " FOUND ON DATA DISK.");
    con_.Color(0, 1);
    con_.At(2, 1, std::string(79, ' '));
    con_.Color(10, 0);
    con_.PrintLine();
    con_.At(3, 1, drivePrefix_ + "DRIVE DIRECTORY");
    con_.Color(14, 1);
    con_.At(2, 30, "ENTER  Q  TO ABANDON THIS FUNCTION");
    con_.Color(14, 0);
    con_.At(3, 50, "ENTRY FORMAT - FILE NAME.EXT");
    con_.PrintLine();
    con_.Color(10, 0);
    con_.PrintLine();
    Listing();
    con_.PrintLine();
    con_.Color(14, 0);
    con_.Print("DO YOU WISH TO OVERWRITE THE DISK FILE " + drivePrefix_ + table_.FileName() +
               ".. Y OR N..(Q TO QUIT)");
    const Key key = m_.keyboard.Wait();
    if (key.IsLetter('Y')) {
      con_.Cls();
      table_.SetCount(0);
      savedCount_ = 0;
      return Place::kRecordForm;
    }
    if (key.IsLetter('Q')) return Place::kStartScreen;
    EmptyLine();
    con_.Color(10, 0);
    con_.Print("BY WHAT NAME WITH THIS DATA FILE BE SAVED.. ");
    const std::string answer = ReadAnswer();
    if (answer.empty()) continue;
    if (IsQuit(answer)) return Place::kStartScreen;
    return NameTheNewFile(answer);
  }
}
