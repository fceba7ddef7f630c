// The one routine for all typed input: a field at a fixed place, dots for
// empty positions, Backspace only, and each program's refusals and own keys.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/screen/key.h"
#include "screenmgr/console.h"

// What the End key does in a program's copy of the editor.
enum class EndKey {
  kWhereFlagSet,  // ends the editing when the caller's end flag is not 0
  kOwnKey,        // one of the program's own keys, caught before anything else
  kNever,         // refused like any other extended key, whatever the flag
};

// The points in which the programs' copies of the editor differ.
struct EditorVariant {
  bool setsColours;                // 15 on 0 at the start of every call
  unsigned char refusedFirst;      // refused as the first character
  std::string refusedAnywhere;     // besides the codes below 32
  EndKey endKey;
  std::vector<Key> ownKeys;        // abandon the editor and report the key
};

namespace editor_variants {
extern const EditorVariant kMenu;   // KVMENU
extern const EditorVariant kNotes;  // KVNOTES
extern const EditorVariant kHead;   // KVHEAD
extern const EditorVariant kEntry;  // KVENTRY
extern const EditorVariant kFind;   // KVFIND
extern const EditorVariant kSide;   // KVSIDE1 and KVSIDE2: Esc goes back
// KVENTRY's copy where Alt+C is refused: the constant-data form and its
// state-code help.
extern const EditorVariant kEntryConstants;
}  // namespace editor_variants

enum class EditEnd {
  kEnter,   // result set (possibly empty)
  kEnd,     // End accepted: end flag is 2, result unchanged
  kOwnKey,  // one of the program's own keys: nothing written back
};

struct EditOutcome {
  EditEnd how = EditEnd::kEnter;
  Key key{};  // the own key, when how == kOwnKey
};

class FieldEditor {
 public:
  FieldEditor(Console& console, const EditorVariant& variant) : con_(console), variant_(variant) {}

  // `endFlag`: 0 refuses End; any other value accepts it and becomes 2 when
  // End ended the editing. `result` is set only when Enter ends it.
  // `extraOwnKeys` are own keys for this call only (KVFIND's Esc during
  // an append edit). Typed text goes to the display as text, never through
  // the screen manager, so that no typed "~X:" can draw a screen.
  EditOutcome Edit(int row, int col, int width, int& endFlag, std::string& result,
                   std::span<const Key> extraOwnKeys = {});

 private:
  void Refuse();

  Console& con_;
  const EditorVariant& variant_;
};
