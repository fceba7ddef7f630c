// The key loop of the field editor. The field's display is left alone until
// the first accepted character, so an older value stays readable until then.
#include "forms/field_editor.h"

#include <algorithm>

namespace {

constexpr int kRefusalHz = 37;
constexpr int kRefusalTicks = 10;

bool Holds(std::span<const Key> keys, Key k) { return std::find(keys.begin(), keys.end(), k) != keys.end(); }

}  // namespace

void FieldEditor::Refuse() {
  // Refused keys must never hold up typing, so a tone already sounding
  // stands for this refusal too.
  auto& speaker = con_.machine().speaker;
  if (!speaker.Sounding()) speaker.Tone(kRefusalHz, kRefusalTicks);
}

EditOutcome FieldEditor::Edit(int row, int col, int width, int& endFlag, std::string& result,
                              std::span<const Key> extraOwnKeys) {
  Display& display = con_.machine().display;
  Keyboard& keyboard = con_.machine().keyboard;
  // A negative width would turn into a huge size in the casts below. With width 0 every character
  // is refused, but Enter still ends the edit.
  width = std::max(width, 0);

  if (variant_.setsColours) con_.Color(15, 0);
  con_.Locate(row, col);
  con_.ShowCursor(true);

  // `count` is both the number of characters accepted and the offset of the next one; positions
  // from `count` on stay blank.
  std::string buffer(static_cast<std::size_t>(width), ' ');
  int count = 0;
  con_.Locate(row, col);
  EditEnd how = EditEnd::kEnter;
  for (;;) {
    const Key k = keyboard.Wait();
    if (k == keys::kEnter) {
      // Trailing blanks are dropped, so "AB  " gives "AB" and blanks alone give an empty result.
      std::string typed = buffer.substr(0, static_cast<std::size_t>(count));
      while (!typed.empty() && typed.back() == ' ') typed.pop_back();
      result = typed;
      break;
    }
    // Tested before the extended keys, so a variant that lists End as its own key gets it here.
    // Returning at once skips the final redraw and leaves `result` and `endFlag` untouched.
    if (Holds(variant_.ownKeys, k) || Holds(extraOwnKeys, k)) return {EditEnd::kOwnKey, k};
    if (k.IsExt()) {
      if (k == keys::kEnd && endFlag != 0 && variant_.endKey == EndKey::kWhereFlagSet) {
        endFlag = 2;
        how = EditEnd::kEnd;
        break;
      }
      Refuse();
      continue;
    }
    if (k == keys::kBackspace) {
      if (count == 0) {
        Refuse();
        continue;
      }
      --count;
      con_.Locate(row, col + count);
      display.Write(".");
      // Writing the dot moved the cursor on, so it is put back on the emptied position.
      con_.Locate(row, col + count);
      buffer[static_cast<std::size_t>(count)] = ' ';
      continue;
    }
    const auto ch = k.ch;
    if (count == width || ch < 32 || variant_.refusedAnywhere.find(static_cast<char>(ch)) != std::string::npos) {
      Refuse();
      continue;
    }
    // Also true after Backspace has emptied the field, so the first-character refusal applies
    // again and the dots are redrawn.
    if (count == 0) {
      if (ch == variant_.refusedFirst) {
        Refuse();
        continue;
      }
      con_.Locate(row, col);
      display.Write(std::string(static_cast<std::size_t>(width), '.'));
    }
    ++count;
    con_.Locate(row, col + count - 1);
    display.Write(std::string(1, static_cast<char>(ch)));
    buffer[static_cast<std::size_t>(count - 1)] = static_cast<char>(ch);
  }
  // Reached by Enter and End only. After End, `result` still holds the caller's value, and that is
  // what is shown in place of the typed text.
  con_.Locate(row, col);
  display.Write(result);
  display.NewLine();
  return {how, {}};
}
