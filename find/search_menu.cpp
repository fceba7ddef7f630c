// The search menu, the hub once a list is loaded: the file's figures over
// screen SRSORT, and its keys, from the field searches to saving and leaving.
#include "format/number_format.h"
#include "find/find_program.h"

namespace {

struct FieldSearchKey {
  Key key;
  int position;  // the field's place in the file
  const char* prompt;
};

// The prompts stand as the user sees them, trailing blank included.
const FieldSearchKey kFieldSearches[] = {
    {Key::Char('1'), 1, "LAST NAME TO BE SEARCHED."},
    {Key::Char('2'), 3, "FIRST NAME TO BE SEARCHED."},
    {Key::Char('3'), 9, "TITLE TO BE SEARCHED."},
    {Key::Char('4'), 2, "ADDRESS TO BE SEARCHED."},
    {Key::Char('5'), 4, "CITY TO BE SEARCHED."},
    {Key::Char('6'), 5, "STATE TO BE SEARCHED."},
    {Key::Char('7'), 6, "ZIP CODE TO BE SEARCHED."},
    {Key::Char('8'), 7, "PHONE NUMBER TO BE SEARCHED."},
    {Key::Char('9'), 10, "COMPANY NAME TO BE SEARCHED."},
    {keys::kAlt1, 8, "CLASSIFICATION CODE TO BE SEARCHED. "},
};
constexpr int kStatePosition = 5;

constexpr int kPromptRow = 23;
constexpr int kPromptCol = 10;

}  // namespace

void FindProgram::ShowSearchMenu() {
  con_.Cls();
  con_.PrintLine("~X:S=SRSORT/");
  con_.Color(0, 11);
  con_.TextAt(8, 5, drivePrefix_ + fileName_);
  con_.Color(0, 10);
  con_.At(11, 4, NumberItem(FreeMemory()) + "BYTES");
  con_.Color(0, 6);
  con_.At(14, 4, NumberItem(table_.Count()));
  con_.Color(0, 4);
  con_.TextAt(17, 7, drivePrefix_ + "\\" + directoryPrefix_);
  con_.Color(0, 15);
  con_.At(20, 15, SearchModeText(searchMode_));
  if (changedCount_ > 0) {
    con_.Color(4, 7);
    con_.At(20, 35, "  CORRECTED RECORDS HAVE NOT BEEN SAVED. ");
  } else {
    con_.Color(4, 14);
    con_.At(20, 35, std::string(41, '\xB2'));
  }
  con_.Color(14, 0);
  m_.keyboard.CapsLockOn();
  recovery_.Install(&listHandler_);
  // A write abandoned by the handler comes back here with its reason.
  recovery_.ShowPendingReason({22, 4});
}

FindProgram::Place FindProgram::SearchMenu() {
  ShowSearchMenu();
  for (;;) {
    const Key key = m_.keyboard.Wait();
    for (const FieldSearchKey& f : kFieldSearches)
      if (key == f.key) return FieldSearch(f.position, f.prompt, f.position == kStatePosition);
    if (key.IsChar('0')) return ExitCheck() ? Place::kStart : Place::kSearchMenu;
    if (key == keys::kAlt2) {
      con_.Color(14, 0);
      con_.Cls();
      return MatchListing(Selection::Every());
    }
    if (key == keys::kAlt3) return RangeListing();
    if (key == keys::kAlt4) {
      con_.Cls();
      con_.Color(14, 0);
      return MatchListing(Selection::WithoutLastName());
    }
    if (key == keys::kAlt5) {
      con_.Color(14, 0);
      return CorrectionOptions();
    }
    if (key == keys::kAlt6) {
      con_.Color(14, 0);
      return ExitCheck() ? Place::kFilePhase : Place::kSearchMenu;
    }
    if (key.IsLetter('S')) return MenuSave();
    if (key.IsLetter('V')) {
      searchMode_ = searchMode_ == SearchMode::kOff ? SearchMode::kOn : SearchMode::kOff;
      return Place::kSearchMenu;
    }
    m_.speaker.Beep();
  }
}

FindProgram::Place FindProgram::FieldSearch(int position, const char* prompt, bool statesBehind) {
  con_.Color(14, 0);
  if (statesBehind) con_.PrintLine("~X:S=STATES/");
  con_.At(kPromptRow, kPromptCol, prompt);
  const std::string criterion = ReadAnswer(FieldMaxLength(position));
  if (criterion.empty()) return Place::kSearchMenu;
  criterion_ = criterion;
  con_.Cls();
  return MatchListing(Selection::Field(position, criterion, searchMode_));
}

FindProgram::Place FindProgram::RangeListing() {
  con_.Color(14, 0);
  con_.At(kPromptRow, kPromptCol, "FIRST RECORD # OF SERIES TO SEARCH.");
  const int first = ReadNumber();
  con_.Color(10, 0);
  con_.At(kPromptRow, 55, "LAST RECORD # .");
  const int last = ReadNumber();
  con_.Cls();
  return MatchListing(Selection::Range(first, last));
}

FindProgram::Place FindProgram::MenuSave() {
  con_.Cls();
  menuSaveFlag_ = true;
  if (Rewrite(true)) changedCount_ = 0;
  con_.Cls();
  return FreeMemory() >= kLeastFree ? Place::kSearchMenu : Place::kStart;
}
