// The correction and deletion options, the prompts for a record number,
// and the deletion of a record after its confirmation.
#include "format/number_format.h"
#include "find/find_program.h"

FindProgram::Place FindProgram::CorrectionOptions() {
  for (;;) {
    con_.Cls();
    con_.Color(0, 2);
    con_.At(2, 1, std::string(79, ' '));
    con_.Color(14, 0);
    con_.At(5, 1, "YOU HAVE ENTERED THE CORRECTION / DELETION ROUTINES.");
    con_.At(7, 1, "YOU MAY MODIFY DATA, DELETE DATA, OR RETURN TO THE SEARCH MENU");
    con_.Color(12, 0);
    con_.At(9, 1, "                 OPTIONS");
    con_.At(11, 1, "       0 - RETURN TO THE SEARCH MENU");
    con_.At(12, 1, "       1 - DELETE ENTRY");
    con_.At(13, 1, "       2 - CORRECT OR MODIFY ENTRY");
    con_.At(15, 1, " WHICH OPTION DO YOU WANT??  ");
    recovery_.ShowPendingReason({17, 1});
    const Key key = m_.keyboard.Wait();
    if (key.IsChar('0')) return Place::kSearchMenu;
    if (key.IsChar('1')) {
      if (const int r = AskRecordNumber("WHAT IS THE NUMBER OF THE RECORD TO BE DELETED?  (0 to exit)")) {
        con_.Cls();
        Deletion(r);
      }
    } else if (key.IsChar('2')) {
      if (const int r = AskRecordNumber("WHAT IS THE NUMBER OF THE RECORD TO BE CHANGED?  (0 to exit)")) {
        con_.Cls();
        Correction(r);
      }
    }
    m_.speaker.Beep();
  }
}

int FindProgram::AskRecordNumber(const char* prompt) {
  con_.Cls();
  con_.Color(11);
  con_.At(2, 1, prompt);
  const int r = ReadNumber();
  return r >= 1 && r <= table_.Count() ? r : 0;
}

// A deleted record keeps its place with every field empty, so that the
// other records keep their numbers and the count stays as it is.
void FindProgram::Deletion(int r) {
  const AddressRecord& record = table_.At(r);
  con_.PrintLine();
  con_.PrintLine();
  int row = 3;
  // No labels, and no title.
  for (const std::string AddressRecord::*field :
       {&AddressRecord::lastName, &AddressRecord::firstName, &AddressRecord::company, &AddressRecord::address,
        &AddressRecord::city, &AddressRecord::state, &AddressRecord::zipCode, &AddressRecord::phone,
        &AddressRecord::classCode}) {
    con_.Locate(row++, 10);
    ShowValue(record.*field);
  }
  con_.Color(14, 0);
  con_.At(14, 10, "RECORD # " + NumberItem(r) + ". IS THIS THE RECORD TO BE DELETED..?");
  con_.Color(10, 0);
  con_.At(16, 20, "DELETE FROM THE PRESENT MEMORY............ M");
  con_.At(17, 20, "DELETE FROM THE DATA DISK FILE............ F");
  con_.Color(14, 0);
  con_.At(19, 10, "DO NOT DELETE THIS RECORD........................... N");
  con_.At(21, 30, "ENTER YOUR SELECTION............!!");
  auto blank = [&] {
    con_.Color(26, 0);
    con_.At(7, 18, " HOLD ON WHILE I DELETE YOUR ENTRY");
    con_.Color(10, 0);
    table_.At(r) = AddressRecord{};
  };
  for (;;) {
    const Key key = m_.keyboard.Wait();
    if (key.IsLetter('M')) {
      con_.Cls();
      ++changedCount_;
      blank();
      return;
    }
    if (key.IsLetter('F')) {
      con_.Cls();
      blank();
      // The only write that goes without its message.
      WriteAtOnce(false);
      con_.Cls();
      return;
    }
    if (key.IsLetter('N')) {
      con_.Cls();
      return;
    }
    m_.speaker.Beep();
  }
}
