// The state-code help: "?" in a state field shows the "STATES" screen, takes
// the code in a small field of its own and puts the form back as it was.
#pragma once

#include <string>

#include "forms/field_editor.h"
#include "screenmgr/console.h"

// The points in which the three forms' helps differ.
struct StateHelpVariant {
  enum class CalledWhen { kContainsQuestion, kExactlyQuestion };
  enum class After {
    kWriteAndStore,           // the result at the field, stored even when empty
    kStoreIfNotEmptyShow,     // stored only when not empty; the stored code shown
    kDotBeforeWriteAndStore,  // "." before the field, the result after it, stored even when empty
  };
  CalledWhen calledWhen;
  bool repeatsOnQuestion;
  After after;
  const EditorVariant* editor;  // the form's own refusals and own keys
};

namespace state_help_variants {
extern const StateHelpVariant kEntryRecord;     // KVENTRY's record form
extern const StateHelpVariant kEntryConstants;  // KVENTRY's constant-data form
extern const StateHelpVariant kFindCorrection;  // KVFIND's correction form
}  // namespace state_help_variants

// Whether the state field's result asks for the help in this form.
bool StateHelpWanted(const StateHelpVariant& variant, const std::string& fieldResult);

struct StateHelpOutcome {
  EditEnd how = EditEnd::kEnter;  // kOwnKey: the help was abandoned, nothing restored or stored
  Key key{};                      // the own key (KVENTRY's Alt+C: the record starts over)
  std::string code;               // the code typed on the help screen
};

// Runs the help for the state field at `row`, `col`; `state` is the record's
// or the constant set's state and is stored as the variant says.
StateHelpOutcome RunStateHelp(Console& console, const StateHelpVariant& variant, int row, int col,
                              std::string& state);
