// The help's own field sits under the "STATES" screen at row 23; the form is
// saved in buffer 1 before the screen covers it and restored exactly after.
#include "forms/state_help.h"

#include <algorithm>

namespace state_help_variants {

using V = StateHelpVariant;
const V kEntryRecord{V::CalledWhen::kContainsQuestion, true, V::After::kWriteAndStore, &editor_variants::kEntry};
const V kEntryConstants{V::CalledWhen::kExactlyQuestion, false, V::After::kStoreIfNotEmptyShow,
                        &editor_variants::kEntryConstants};
const V kFindCorrection{V::CalledWhen::kContainsQuestion, true, V::After::kDotBeforeWriteAndStore,
                        &editor_variants::kFind};

}  // namespace state_help_variants

namespace {
constexpr int kHelpRow = 23;
constexpr int kHelpCol = 42;
constexpr int kCodeWidth = 2;

bool HasQuestion(const std::string& s) { return s.find('?') != std::string::npos; }
}  // namespace

bool StateHelpWanted(const StateHelpVariant& variant, const std::string& fieldResult) {
  if (variant.calledWhen == StateHelpVariant::CalledWhen::kExactlyQuestion) return fieldResult == "?";
  return HasQuestion(fieldResult);
}

StateHelpOutcome RunStateHelp(Console& con, const StateHelpVariant& variant, int row, int col, std::string& state) {
  Display& display = con.machine().display;
  FieldEditor editor(con, *variant.editor);
  StateHelpOutcome out;

  con.PrintLine("~X:B=#1/");
  do {
    con.Cls();
    con.Print("~X:S=STATES/");
    con.At(kHelpRow, 30, "STATE CODE  ..|");
    int endFlag = 0;
    out.code.clear();
    const EditOutcome edit = editor.Edit(kHelpRow, kHelpCol, kCodeWidth, endFlag, out.code);
    if (edit.how == EditEnd::kOwnKey) {
      out.how = EditEnd::kOwnKey;
      out.key = edit.key;
      return out;
    }
  } while (variant.repeatsOnQuestion && HasQuestion(out.code));

  con.Locate(row, col);
  con.Cls();
  con.Print("~X:S=#1/");

  // Typed codes go to the display as text, never through the screen manager.
  switch (variant.after) {
    case StateHelpVariant::After::kWriteAndStore:
      con.Locate(row, col);
      display.Write(out.code);
      state = out.code;
      break;
    case StateHelpVariant::After::kStoreIfNotEmptyShow:
      if (!out.code.empty()) state = out.code;
      con.Locate(row, col);
      display.Write(state);
      break;
    case StateHelpVariant::After::kDotBeforeWriteAndStore: {
      // Blanks fill the field's two places, so that a "?" typed there
      // before the help does not stand beside a shorter code, or alone
      // when the code is empty.
      std::string shown = out.code;
      shown.resize(std::max<std::size_t>(shown.size(), kCodeWidth), ' ');
      con.Locate(row, col - 1);
      display.Write("." + shown);
      state = out.code;
      break;
    }
  }
  return out;
}
