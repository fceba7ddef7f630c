// The programs' copies of the field editor, one row each, in the order of
// their description: colours, refused first, refused anywhere, End, own keys.
#include "forms/field_editor.h"

namespace editor_variants {

// KVMENU refuses the double quote too: CONFIG.DRV keeps the data path
// between quotes, and no DOS name holds one.
const EditorVariant kMenu{true, '.', "\"", EndKey::kWhereFlagSet, {keys::kAltH}};
const EditorVariant kNotes{true, '.', "", EndKey::kOwnKey,
                           {keys::kEsc, keys::kDel, keys::kEnd, keys::kAltH, keys::kHome, keys::kIns}};
const EditorVariant kHead{true, '.', "\",", EndKey::kOwnKey,
                          {keys::kEsc, keys::kEnd, keys::kDel, keys::kAltH, keys::kHome, keys::kIns}};
const EditorVariant kEntry{false, ' ', "\",", EndKey::kWhereFlagSet, {keys::kAltC}};
const EditorVariant kFind{false, ' ', "\",", EndKey::kNever, {}};
const EditorVariant kSide{true, ' ', "", EndKey::kNever, {keys::kEsc}};

const EditorVariant kEntryConstants{false, ' ', "\",", EndKey::kWhereFlagSet, {}};

}  // namespace editor_variants
