// The record form, one record at a time with the constants as its starting
// values, and the constant-data form that sets them.
#include "forms/field_editor.h"
#include "format/number_format.h"
#include "forms/record_form.h"
#include "forms/state_help.h"
#include "entry/entry_program.h"

namespace {

constexpr int kConstantPhoneWidth = 25;

// The figure the record form shows keeps this much back, and entry stops
// when what it shows falls below kLeastShownFree.
constexpr long kReserve = 5000;
// Entry stops once FreeMemory(true) drops below 6000: 5999 free shows as 999, which is under the
// limit, while 6000 shows as 1000 and lets typing go on.
constexpr long kLeastShownFree = 1000;

constexpr const char* kEntriesCorrect = "     ARE THE ABOVE ENTERIES CORRECT..? ..Y OR N..?     ";

}  // namespace

// One turn of the loop is one pass over the form, and `from` decides how much is set up again:
// everything after the constant-data form, a fresh record after Y, nothing after N. The capacity
// check runs on every turn.
EntryProgram::Place EntryProgram::RecordForm() {
  // Where the next pass over the form begins.
  enum class From { kClearedForm, kNextRecord, kCapacityCheck } from = From::kClearedForm;
  for (;;) {
    if (from == From::kClearedForm) {
      con_.Cls();
      con_.Print("~X:S=EDATA/");
    }
    if (from != From::kCapacityCheck) {
      con_.Color(14, 0);
      con_.At(3, 57, NumberItem(table_.Count() + 1));
      // Every new record starts as a copy of the constants, so a field left empty in TypeFields
      // keeps its constant. This comes before the figure below, which counts `typing_`.
      typing_ = constants_;
      ShowFormFields(con_, typing_);
    }
    // With an empty list and all constants empty, the two records of ten descriptors cost 40 bytes
    // each: 98304 - 80 - 5000 shows 93224.
    const long shownFree = FreeMemory(true) - kReserve;
    con_.At(3, 31, NumberItem(shownFree));
    // The table ends at record 500 whatever memory is left.
    if (shownFree < kLeastShownFree || table_.Count() == RecordTable::kCapacity) return Place::kCapacity;

    switch (TypeFields()) {
      case Pass::kEnded:
        // The record being typed is dropped here: it has not joined the table, so the save does
        // not see it.
        return Place::kSave;
      case Pass::kConstants:
        ConstantDataForm();
        // Starting from the cleared form copies the new constants into `typing_`, which discards
        // whatever was typed in this pass.
        from = From::kClearedForm;
        continue;
      case Pass::kTyped:
        break;
    }

    ShowFormFields(con_, typing_);
    con_.Color(15, 4);
    con_.At(21, 13, kEntriesCorrect);
    for (;;) {
      const Key key = m_.keyboard.Wait();
      if (key.IsLetter('Y')) {
        // The capacity check above leaves the count at 499 or less here, so the position is at
        // most 500. `savedCount_` stays behind, which marks the record as not yet saved.
        table_.At(table_.Count() + 1) = typing_;
        table_.SetCount(table_.Count() + 1);
        con_.Color(14, 0);
        con_.Print("~X:S=EDATA/");
        from = From::kNextRecord;
        break;
      }
      if (key.IsLetter('N')) {
        con_.Color(14, 4);
        con_.At(21, 15, "             RE-ENTER THE RECORD DATA            ");
        con_.Color(10, 0);
        // Skips the copy of the constants, so the user corrects the record as typed instead of
        // starting over.
        from = From::kCapacityCheck;
        break;
      }
    }
  }
}

// Fields are recognised by address, not by content, so the loop must go by reference; a copied
// FormField would match none of the special cases.
EntryProgram::Pass EntryProgram::TypeFields() {
  FieldEditor editor(con_, editor_variants::kEntry);
  for (const FormField& f : kFormFields) {
    if (&f == &kStateField) {
      if (!EditState()) return Pass::kConstants;
      continue;
    }
    if (&f == &kClassCodeField) con_.Print("~X:S=003,(13,1),(16,80),(21,1)/");
    if (&f == &kPhoneField) con_.Print("~X:S=003,(9,1),(12,80),(21,1)/");
    int endFlag = &f == &kLastNameField ? 1 : 0;
    const EditOutcome out = editor.Edit(f.row, f.col, f.width, endFlag, answer_);
    if (out.how == EditEnd::kOwnKey) return Pass::kConstants;
    // End leaves the previous field's text in `answer_`, so without the test for Enter that text
    // would land in this field.
    if (out.how == EditEnd::kEnter && !answer_.empty()) typing_.*f.value = answer_;
    if (&f == &kLastNameField && (out.how == EditEnd::kEnd || answer_ == "END")) return Pass::kEnded;
  }
  return Pass::kTyped;
}

// False when Alt+C left the field or the help for the constant-data form.
bool EntryProgram::EditState() {
  con_.At(15, 48, "?");
  con_.At(23, 30, " STATE CODES = ?");
  FieldEditor editor(con_, editor_variants::kEntry);
  int endFlag = 0;
  if (editor.Edit(kStateField.row, kStateField.col, kStateField.width, endFlag, answer_).how == EditEnd::kOwnKey)
    return false;
  std::string result = answer_;
  if (StateHelpWanted(state_help_variants::kEntryRecord, result)) {
    const StateHelpOutcome help =
        RunStateHelp(con_, state_help_variants::kEntryRecord, kStateField.row, kStateField.col, typing_.state);
    // The marks on the screen can stay, because the constant-data form that follows clears it.
    if (help.how == EditEnd::kOwnKey) return false;
    result = help.code;
  }
  con_.At(15, 48, "  ");
  con_.Color(0, 4);
  con_.At(23, 30, std::string(20, ' '));
  con_.Color(14, 0);
  if (!result.empty()) typing_.state = result;
  return true;
}

void EntryProgram::ConstantDataForm() {
  for (;;) {
    con_.Cls();
    con_.Print("~X:S=CONSTANT/");
    ShowFormFields(con_, constants_);
    con_.Color(14, 0);
    EditConstants();
    ShowFormFields(con_, constants_);
    con_.Color(15, 4);
    con_.At(20, 13, kEntriesCorrect);
    for (;;) {
      const Key key = m_.keyboard.Wait();
      if (key.IsLetter('Y')) {
        con_.Color(14, 0);
        return;
      }
      if (key.IsLetter('N')) {
        con_.Color(14, 4);
        con_.At(21, 15, "           RE-ENTER THE CONSTANT DATA            ");
        con_.Color(10, 0);
        break;
      }
    }
  }
}

void EntryProgram::EditConstants() {
  // Alt+C is refused here: the form is already the constant-data form.
  FieldEditor editor(con_, editor_variants::kEntryConstants);
  for (const FormField& f : kFormFields) {
    if (&f == &kStateField) con_.At(15, 48, "?");
    int endFlag = 0;
    editor.Edit(f.row, f.col, &f == &kPhoneField ? kConstantPhoneWidth : f.width, endFlag, answer_);
    // An empty answer keeps the old constant, so Enter on an empty field does not erase one.
    if (!answer_.empty()) constants_.*f.value = answer_;
    if (&f == &kStateField) {
      if (StateHelpWanted(state_help_variants::kEntryConstants, answer_))
        RunStateHelp(con_, state_help_variants::kEntryConstants, kStateField.row, kStateField.col, constants_.state);
      con_.At(15, 48, "  ");
    }
  }
}
