// KVMENU's directory screen, its make / erase / change operations, the way
// back with the default question, and the listing of the data files.
#include "forms/bar_menu.h"
#include "common/config_record.h"
#include "common/disk_checks.h"
#include "forms/directory_listing.h"
#include "forms/field_editor.h"
#include "format/number_format.h"
#include "menu/menu_program.h"

namespace {

const BarMenu kDirectoryMenu{
    {
        {"MAKE DIRECTORY", 21, 4},
        {"ERASE DIRECTORY", 21, 21},
        {"CHANGE DIRECTORY", 21, 39},
        {"RETURN MAIN MENU", 21, 58},
    },
    BarDirection::kHorizontal,
    15,
    0,
    {},
    true,
};

// Four entries of 18 columns to a row: a listing never reaches the strip
// at columns 73-80 that is redrawn after it.
constexpr std::size_t kEntriesPerRow = 4;


}  // namespace

void MenuProgram::DirectoryListing(bool dataFiles) {
  const std::string address = drivePrefix_ + "\\" + directoryPrefix_;
  con_.Color(15, 0);
  con_.TextAt(2, 3, dataFiles ? address + " DATA FILES" : address);
  con_.Window(3, 18);
  con_.Cls();
  con_.Locate(3, 1);
  // The listing runs without a recovery handler; a directory that cannot
  // be listed shows the failure in the window instead of stopping KVMENU.
  try {
    const auto entries = m_.disk.List(address + "*.*");
    const auto rows = ListingRows(entries, m_.disk.FreeBytes(address), kEntriesPerRow);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (i > 0) m_.display.NewLine();
      con_.Text(rows[i]);
    }
  } catch (const DosError& e) {
    con_.Text("ERROR " + NumberText(e.code) + " IN LINE" + NumberText(1));
  }
  con_.FullWindow();
  con_.Print("~X:S=LOAD100,(3,73),(18,80),(3,73)/");
}

MenuProgram::Place MenuProgram::DirectoryScreen() {
  con_.Color(15, 0);
  recovery_.Install(nullptr);
  con_.Locate(1, 1);
  con_.Cls();
  con_.Print("~X:S=DIR01/");
  DirectoryListing(false);
  const BarChoice choice = RunBarMenu(con_, kDirectoryMenu);
  switch (choice.item) {
    case 1:
      con_.Print("~X:S=DIR02,(7,1),(12,80),(19,1)/");
      return RunOperation(Operation::kMake);
    case 2:
      con_.Print("~X:S=DIR02,(13,1),(18,80),(19,1)/");
      return RunOperation(Operation::kErase);
    case 3:
      con_.Print("~X:S=DIR02,(1,1),(6,80),(19,1)/");
      return RunOperation(Operation::kChange);
    default:
      return WayBack();
  }
}

bool MenuProgram::ReadDirectoryName(Operation op, bool& helpShown) {
  con_.Color(4, 15);
  con_.TextAt(21, 24, drivePrefix_);
  con_.PrintLine();
  con_.Color(15, 0);
  if (op == Operation::kChange) heldDirectory_.clear();
  FieldEditor editor(con_, editor_variants::kMenu);
  int endFlag = 1;
  const EditOutcome out = editor.Edit(21, 28, 25, endFlag, fieldResult_);
  if (out.how == EditEnd::kOwnKey) {
    DirectoryHelp();
    helpShown = true;
    return false;
  }
  // End abandons the operation: acting on whatever an older entry left in
  // the field would make or erase a directory the user never named here.
  if (out.how == EditEnd::kEnd) return false;
  if (!fieldResult_.empty()) heldDirectory_ = fieldResult_;
  return true;
}

void MenuProgram::DirectoryHelp() {
  con_.Print("~X:B=#1/");
  con_.Print("~X:S=005,(1,52),(19,80),(1,45)/");
  m_.keyboard.Wait();
  con_.Print("~X:S=#1/");
}

MenuProgram::Place MenuProgram::RunOperation(Operation op) {
  operation_ = op;
  recovery_.Install(&directoryFailures_);
  for (;;) {
    bool helpShown = false;
    if (!ReadDirectoryName(op, helpShown)) {
      if (helpShown) continue;  // the same operation afresh
      heldDirectory_.clear();
      return Place::kDirectoryScreen;
    }
    const std::string target = drivePrefix_ + "\\" + heldDirectory_;
    if (op == Operation::kChange) {
      state_.DataPath() = heldDirectory_;
      directoryPrefix_ = state_.DirectoryPrefix();
      heldDirectory_.clear();
      return Place::kDirectoryScreen;
    }
    try {
      recovery_.Step(op == Operation::kMake ? 1 : 2, [&] {
        if (op == Operation::kMake) {
          // A folder under a name the probes use would fail them for good.
          RefuseCheckFileName(target, drivePrefix_ + "\\" + directoryPrefix_);
          m_.disk.MakeDir(target);
        } else {
          m_.disk.RemoveDir(target);
        }
      });
      heldDirectory_.clear();
    } catch (const ResumeAt&) {
      // The failure handling has shown what went wrong; the directory
      // screen follows as after a successful operation.
    }
    return Place::kDirectoryScreen;
  }
}

MenuProgram::Place MenuProgram::WayBack() {
  recovery_.Install(nullptr);
  operation_ = Operation::kNone;
  con_.Print("~X:S=MISC,(1,41),(9,80),(14,20)/");
  for (;;) {
    const Key k = m_.keyboard.Wait();
    if (k.IsLetter('N')) break;
    if (!k.IsLetter('Y')) continue;
    try {
      WriteConfigRecord(m_.disk, state_.DataDrive(), state_.DataPath());
    } catch (const DosError&) {
      // The record read back below is what stays in force; the menu tells
      // the user that the choice was not stored.
      defaultNotStored_ = true;
    }
    ReadConfig(state_.DataDrive());
    DerivePrefixes();
    break;
  }
  return Place::kMainMenu;
}

MenuProgram::Place MenuProgram::FileListing() {
  for (;;) {
    con_.Color(15, 0);
    recovery_.Install(nullptr);
    con_.Locate(1, 1);
    con_.Cls();
    con_.Print("~X:S=LOAD100/");
    DirectoryListing(true);
    for (;;) {
      const Key k = m_.keyboard.Wait();
      if (k.IsChar('0')) return Place::kMainMenu;
      if (k == keys::kEnter) break;
    }
  }
}

