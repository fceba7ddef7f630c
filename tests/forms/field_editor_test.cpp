// The field editor in each program's copy: what it hands back, what the
// field shows, and which keys it refuses with the tone.
#include <gtest/gtest.h>

#include <vector>
#include <variant>

#include "forms/field_editor.h"
#include "platform/virtual/virtual_machine.h"

namespace {

using Stroke = std::variant<const char*, Key>;

constexpr int kRow = 5;
constexpr int kCol = 10;
constexpr int kWidth = 8;
const std::string kOldShown = "OLDVALUEXX";  // two cells beyond the field
const std::string kPrevious = "PREV";

struct Edited {
  EditOutcome outcome;
  std::string result;
  int endFlag;
  std::string shown;  // the field and the two cells after it
  int tones;          // refusal tones sounded
};

// Each key comes a second after the last, so every refusal sounds.
Edited EditOn(VirtualMachine& vm, const EditorVariant& variant, int endFlag, const std::vector<Stroke>& strokes,
              std::span<const Key> extra = {}) {
  for (const auto& s : strokes) {
    if (const auto* text = std::get_if<const char*>(&s)) {
      for (const char* c = *text; *c; ++c) {
        vm.backend.Idle(1.0);
        vm.backend.Press(Key::Char(static_cast<std::uint8_t>(*c)));
      }
    } else {
      vm.backend.Idle(1.0);
      vm.backend.Press(std::get<Key>(s));
    }
  }
  Console con(vm.machine);
  con.At(kRow, kCol, kOldShown);
  Edited r{{}, kPrevious, endFlag, {}, 0};
  FieldEditor editor(con, variant);
  r.outcome = editor.Edit(kRow, kCol, kWidth, r.endFlag, r.result, extra);
  r.shown = vm.machine.display.Text(kRow, kCol, kWidth + 2);
  for (const auto& t : vm.backend.tones) r.tones += (t.hz == 37 && t.ticks == 10 && !t.beep) ? 1 : 0;
  return r;
}

struct Variant {
  const char* name;
  const EditorVariant* v;
};
const Variant kAll[] = {
    {"KVMENU", &editor_variants::kMenu},   {"KVNOTES", &editor_variants::kNotes},
    {"KVHEAD", &editor_variants::kHead},   {"KVENTRY", &editor_variants::kEntry},
    {"KVFIND", &editor_variants::kFind},
};

struct SharedCase {
  const char* what;
  std::vector<Stroke> strokes;
  std::string result;
  std::string shown;
  int tones;
};

// Behaviour every copy shares; none of these keys is any program's own.
TEST(FieldEditor, SharedBehaviourInEveryCopy) {
  const SharedCase cases[] = {
      {"Enter first leaves the display alone", {keys::kEnter}, "", "OLDVALUEXX", 0},
      {"first character turns the field into dots", {"A", keys::kEnter}, "A", "A.......XX", 0},
      {"full field refuses one more", {"ABCDEFGHI", keys::kEnter}, "ABCDEFGH", "ABCDEFGHXX", 1},
      {"Backspace on an empty field", {keys::kBackspace, "A", keys::kEnter}, "A", "A.......XX", 1},
      {"Backspace after three", {"ABC", keys::kBackspace, keys::kEnter}, "AB", "AB......XX", 0},
      {"back to empty, the next character dots the field again",
       {"AB", keys::kBackspace, keys::kBackspace, "C", keys::kEnter}, "C", "C.......XX", 0},
      {"trailing blanks dropped", {"AB  ", keys::kEnter}, "AB", "AB  ....XX", 0},
      {"inner blank kept", {"A B", keys::kEnter}, "A B", "A B.....XX", 0},
      {"arrows, PgUp and F1 refused", {keys::kLeft, keys::kRight, keys::kPgUp, keys::kF1, "A", keys::kEnter}, "A",
       "A.......XX", 4},
      {"control characters refused", {keys::kTab, Key::Char(1), "A", Key::Char(31), keys::kEnter}, "A",
       "A.......XX", 3},
  };
  for (const auto& [name, variant] : kAll) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(name) + ": " + c.what);
      VirtualMachine vm;
      Edited r = EditOn(vm, *variant, 0, c.strokes);
      EXPECT_EQ(r.outcome.how, EditEnd::kEnter);
      EXPECT_EQ(r.result, c.result);
      EXPECT_EQ(r.shown, c.shown);
      EXPECT_EQ(r.tones, c.tones);
      EXPECT_EQ(r.endFlag, 0);
    }
  }
}

struct VariantCase {
  const char* what;
  const EditorVariant* v;
  int endFlag;
  std::vector<Stroke> strokes;
  EditEnd how;
  Key key;  // the own key reported
  std::string result;
  int endFlagOut;
  std::string shown;
  int tones;
};

const Key kNone{};

// The points of the variant table, copy by copy.
TEST(FieldEditor, EachCopysRefusalsEndKeyAndOwnKeys) {
  using namespace editor_variants;
  const std::string prevShown = "PREV....XX";  // End after typing: the older result over the dots
  const VariantCase cases[] = {
      {"KVMENU: '.' first refused, second taken", &kMenu, 0, {".", "A.", keys::kEnter}, EditEnd::kEnter, kNone,
       "A.", 0, "A.......XX", 1},
      {"KVMENU: quote refused, comma taken", &kMenu, 0, {"\",", keys::kEnter}, EditEnd::kEnter, kNone, ",", 0,
       ",.......XX", 1},
      {"KVMENU: End with the flag set", &kMenu, 1, {"AB", keys::kEnd}, EditEnd::kEnd, kNone, kPrevious, 2,
       prevShown, 0},
      {"KVMENU: End without the flag", &kMenu, 0, {keys::kEnd, keys::kEnter}, EditEnd::kEnter, kNone, "", 0,
       "OLDVALUEXX", 1},
      {"KVMENU: Alt+H is its own", &kMenu, 1, {"A", keys::kAltH}, EditEnd::kOwnKey, keys::kAltH, kPrevious, 1,
       "A.......XX", 0},
      {"KVMENU: Del and Esc refused", &kMenu, 0, {keys::kDel, keys::kEsc, keys::kEnter}, EditEnd::kEnter, kNone,
       "", 0, "OLDVALUEXX", 2},

      {"KVNOTES: '.' first refused", &kNotes, 0, {".", "A", keys::kEnter}, EditEnd::kEnter, kNone, "A", 0,
       "A.......XX", 1},
      {"KVNOTES: quote and comma taken", &kNotes, 0, {"\",", keys::kEnter}, EditEnd::kEnter, kNone, "\",", 0,
       "\",......XX", 0},
      {"KVNOTES: End caught as its own even with the flag", &kNotes, 1, {"A", keys::kEnd}, EditEnd::kOwnKey,
       keys::kEnd, kPrevious, 1, "A.......XX", 0},
      {"KVNOTES: Esc", &kNotes, 0, {keys::kEsc}, EditEnd::kOwnKey, keys::kEsc, kPrevious, 0, "OLDVALUEXX", 0},
      {"KVNOTES: Del", &kNotes, 0, {keys::kDel}, EditEnd::kOwnKey, keys::kDel, kPrevious, 0, "OLDVALUEXX", 0},
      {"KVNOTES: Alt+H", &kNotes, 0, {keys::kAltH}, EditEnd::kOwnKey, keys::kAltH, kPrevious, 0, "OLDVALUEXX", 0},
      {"KVNOTES: Home", &kNotes, 0, {keys::kHome}, EditEnd::kOwnKey, keys::kHome, kPrevious, 0, "OLDVALUEXX", 0},
      {"KVNOTES: Ins", &kNotes, 0, {keys::kIns}, EditEnd::kOwnKey, keys::kIns, kPrevious, 0, "OLDVALUEXX", 0},
      {"KVNOTES: Alt+C refused", &kNotes, 0, {keys::kAltC, keys::kEnter}, EditEnd::kEnter, kNone, "", 0,
       "OLDVALUEXX", 1},

      {"KVHEAD: quote and comma refused", &kHead, 0, {"A\",B", keys::kEnter}, EditEnd::kEnter, kNone, "AB", 0,
       "AB......XX", 2},
      {"KVHEAD: '.' first refused", &kHead, 0, {".", keys::kEnter}, EditEnd::kEnter, kNone, "", 0, "OLDVALUEXX", 1},
      {"KVHEAD: End caught as its own", &kHead, 1, {keys::kEnd}, EditEnd::kOwnKey, keys::kEnd, kPrevious, 1,
       "OLDVALUEXX", 0},
      {"KVHEAD: Esc", &kHead, 0, {keys::kEsc}, EditEnd::kOwnKey, keys::kEsc, kPrevious, 0, "OLDVALUEXX", 0},
      {"KVHEAD: Del", &kHead, 0, {keys::kDel}, EditEnd::kOwnKey, keys::kDel, kPrevious, 0, "OLDVALUEXX", 0},
      {"KVHEAD: Alt+H", &kHead, 0, {keys::kAltH}, EditEnd::kOwnKey, keys::kAltH, kPrevious, 0, "OLDVALUEXX", 0},
      {"KVHEAD: Home", &kHead, 0, {keys::kHome}, EditEnd::kOwnKey, keys::kHome, kPrevious, 0, "OLDVALUEXX", 0},
      {"KVHEAD: Ins", &kHead, 0, {keys::kIns}, EditEnd::kOwnKey, keys::kIns, kPrevious, 0, "OLDVALUEXX", 0},

      {"KVENTRY: blank first refused, '.' first taken", &kEntry, 0, {" ", ".A", keys::kEnter}, EditEnd::kEnter,
       kNone, ".A", 0, ".A......XX", 1},
      {"KVENTRY: quote and comma refused", &kEntry, 0, {"\"A,", keys::kEnter}, EditEnd::kEnter, kNone, "A", 0,
       "A.......XX", 2},
      {"KVENTRY: End with the flag set", &kEntry, 1, {"AB", keys::kEnd}, EditEnd::kEnd, kNone, kPrevious, 2,
       prevShown, 0},
      {"KVENTRY: End refused without the flag", &kEntry, 0, {keys::kEnd, "A", keys::kEnter}, EditEnd::kEnter, kNone,
       "A", 0, "A.......XX", 1},
      {"KVENTRY: Alt+C is its own", &kEntry, 1, {"AB", keys::kAltC}, EditEnd::kOwnKey, keys::kAltC, kPrevious, 1,
       "AB......XX", 0},
      {"KVENTRY: Esc, Del and Alt+H refused", &kEntry, 0, {keys::kEsc, keys::kDel, keys::kAltH, keys::kEnter},
       EditEnd::kEnter, kNone, "", 0, "OLDVALUEXX", 3},

      {"KVFIND: blank first refused", &kFind, 0, {" ", "A", keys::kEnter}, EditEnd::kEnter, kNone, "A", 0,
       "A.......XX", 1},
      {"KVFIND: quote and comma refused", &kFind, 0, {",\"", keys::kEnter}, EditEnd::kEnter, kNone, "", 0,
       "OLDVALUEXX", 2},
      {"KVFIND: End refused whatever the flag", &kFind, 1, {keys::kEnd, "A", keys::kEnter}, EditEnd::kEnter, kNone,
       "A", 1, "A.......XX", 1},
      {"KVFIND: Esc refused outside the append edit", &kFind, 0, {keys::kEsc, keys::kAltC, keys::kEnter},
       EditEnd::kEnter, kNone, "", 0, "OLDVALUEXX", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VirtualMachine vm;
    Edited r = EditOn(vm, *c.v, c.endFlag, c.strokes);
    EXPECT_EQ(r.outcome.how, c.how);
    EXPECT_EQ(r.outcome.key, c.key);
    EXPECT_EQ(r.result, c.result);
    EXPECT_EQ(r.endFlag, c.endFlagOut);
    EXPECT_EQ(r.shown, c.shown);
    EXPECT_EQ(r.tones, c.tones);
  }
}

TEST(FieldEditor, KvfindEscIsItsOwnDuringTheAppendEdit) {
  const Key extra[] = {keys::kEsc};
  VirtualMachine vm;
  Edited r = EditOn(vm, editor_variants::kFind, 0, {"NE", keys::kEsc}, extra);
  EXPECT_EQ(r.outcome.how, EditEnd::kOwnKey);
  EXPECT_EQ(r.outcome.key, keys::kEsc);
  EXPECT_EQ(r.result, kPrevious);
  EXPECT_EQ(r.shown, "NE......XX") << "an own key writes nothing back";
}

TEST(FieldEditor, ColoursAreSetOnlyWhereTheCopySaysSo) {
  const std::pair<const EditorVariant*, bool> copies[] = {
      {&editor_variants::kMenu, true},  {&editor_variants::kNotes, true}, {&editor_variants::kHead, true},
      {&editor_variants::kEntry, false}, {&editor_variants::kFind, false},
  };
  for (const auto& [variant, sets] : copies) {
    VirtualMachine vm;
    vm.machine.display.Color(14, 1);
    EditOn(vm, *variant, 0, {"A", keys::kEnter});
    const Cell& c = vm.machine.display.At(kRow, kCol);
    EXPECT_EQ(c.fg, sets ? 15 : 14);
    EXPECT_EQ(c.bg, sets ? 0 : 1);
  }
}

TEST(FieldEditor, CursorIsShownAndStandsAfterTheLastCharacter) {
  VirtualMachine vm;
  vm.machine.display.ShowCursor(false);
  EditOn(vm, editor_variants::kEntry, 0, {"ABC", keys::kBackspace, keys::kAltC});
  EXPECT_TRUE(vm.machine.display.CursorVisible());
  EXPECT_EQ(vm.machine.display.Row(), kRow);
  EXPECT_EQ(vm.machine.display.Col(), kCol + 2) << "on the position Backspace erased";

  EditOn(vm, editor_variants::kEntry, 0, {"AB", keys::kEnter});
  EXPECT_EQ(vm.machine.display.Row(), kRow + 1) << "the result is followed by a line end";
  EXPECT_EQ(vm.machine.display.Col(), 1);
}

// A tone lasts 10 ticks; typing goes on meanwhile and refusals during it
// add no tone of their own.
TEST(FieldEditor, RefusalToneNeverHoldsUpTyping) {
  VirtualMachine vm;
  Console con(vm.machine);
  vm.backend.Type(",,A,");
  vm.backend.Press(keys::kEnter);
  std::string result;
  int endFlag = 0;
  FieldEditor editor(con, editor_variants::kEntry);
  editor.Edit(kRow, kCol, kWidth, endFlag, result);
  EXPECT_EQ(result, "A");
  ASSERT_EQ(vm.backend.tones.size(), 1u);
  EXPECT_EQ(vm.backend.tones[0], (ToneEvent{37, 10, false, 0}));
  EXPECT_EQ(vm.backend.pauses.size(), 0u);

  VirtualMachine later;
  Console laterCon(later.machine);
  later.backend.Type(",");
  later.backend.Idle(10 / kTicksPerSecond);
  later.backend.Type(",");
  later.backend.Press(keys::kEnter);
  FieldEditor(laterCon, editor_variants::kEntry).Edit(kRow, kCol, kWidth, endFlag, result);
  EXPECT_EQ(later.backend.tones.size(), 2u) << "a new tone once the first has ended";
}

// Typed text is data: "~X:" typed into a field must not reach the screen
// manager as a command.
TEST(FieldEditor, TypedScreenCommandIsShownNotCarriedOut) {
  VirtualMachine vm;
  Edited r = EditOn(vm, editor_variants::kMenu, 0, {"~X:B=#1/", keys::kEnter});
  EXPECT_EQ(r.result, "~X:B=#1/");
  EXPECT_EQ(r.shown, "~X:B=#1/XX");
  EXPECT_TRUE(vm.machine.commandLog.empty());
  EXPECT_FALSE(vm.machine.buffer1.has_value());
}

}  // namespace
