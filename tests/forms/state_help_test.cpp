// The state-code help in its three forms: what it stores, what the form
// shows after the restore, and when the table is shown again.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "forms/state_help.h"
#include "tests/support/snapshot_machine.h"

namespace {

using namespace state_help_variants;

// Row 15, column 45 is the first place between the brackets, so the form's "[?.]" starts at kCol -
// 1 = 44 and ends at column 47.
constexpr int kRow = 15;
constexpr int kCol = 45;

// With Enter as the default key, {"NY"} means the code followed by Enter, while {"", keys::kAltC}
// presses a key with nothing typed before it.
struct Stroke {
  std::string text;
  Key key = keys::kEnter;  // pressed after the text
};

struct HelpCase {
  const char* what;
  const StateHelpVariant* variant;
  std::string stateBefore;
  std::vector<Stroke> strokes;
  std::string code;
  std::string stateAfter;
  std::string field;  // columns 44 to 47 after the help; the form showed "[?.]"
  int tables;         // times "STATES" was shown
  // Cases that leave this out expect silence; each refused key in the table costs one tone.
  int tones = 0;
};

// The form shows "FORM" on row 1 and "[?.]" around its state field.
StateHelpOutcome HelpOn(SnapshotMachine& m, const StateHelpVariant& variant, const std::vector<Stroke>& strokes,
                        std::string& state) {
  // The strokes are queued before the help starts, since RunStateHelp runs the whole dialogue
  // within one call and leaves no moment to type in between.
  for (const auto& s : strokes) {
    m.backend.Type(s.text);
    m.backend.Press(s.key);
  }
  // The form has to be on the screen before the call, or the restore would bring back nothing that
  // a test could recognise.
  m.console.At(1, 1, "FORM");
  m.console.At(kRow, kCol - 1, "[?.]");
  return RunStateHelp(m.console, variant, kRow, kCol, state);
}

// Whole commands are compared, so a longer command that merely contains the text is not counted.
int Sent(const SnapshotMachine& m, const std::string& command) {
  const auto& log = m.machine.commandLog;
  return static_cast<int>(std::count(log.begin(), log.end(), command));
}

TEST(StateHelp, EachFormStoresAndShowsTheCodeItsWay) {
  // In the correction form a dot takes the place of the left bracket: "OR" makes columns 44 to 47
  // read ".OR]", and an empty code writes two blanks, ".  ]". The record form also empties the
  // state, but leaves "[?.]" standing.
  const HelpCase cases[] = {
      {"record: a code", &kEntryRecord, "XX", {{"NY"}}, "NY", "NY", "[NY]", 1},
      {"record: Enter alone empties the state", &kEntryRecord, "XX", {{""}}, "", "", "[?.]", 1},
      {"record: '?' shows the table again", &kEntryRecord, "", {{"?"}, {"A?"}, {"CA"}}, "CA", "CA", "[CA]", 3},
      {"record: blank first refused", &kEntryRecord, "", {{" NY"}}, "NY", "NY", "[NY]", 1, 1},
      {"constants: a code", &kEntryConstants, "?", {{"TX"}}, "TX", "TX", "[TX]", 1},
      {"constants: Enter alone keeps '?'", &kEntryConstants, "?", {{""}}, "", "?", "[?.]", 1},
      {"constants: '?' is not asked again", &kEntryConstants, "?", {{"?"}}, "?", "?", "[?.]", 1},
      {"constants: Alt+C refused", &kEntryConstants, "?", {{"", keys::kAltC}, {"TX"}}, "TX", "TX", "[TX]", 1, 1},
      {"correction: dot before the code", &kFindCorrection, "XX", {{"OR"}}, "OR", "OR", ".OR]", 1},
      {"correction: Enter alone empties the state", &kFindCorrection, "XX", {{""}}, "", "", ".  ]", 1},
      {"correction: '?' shows the table again", &kFindCorrection, "XX", {{"?"}, {"WA"}}, "WA", "WA", ".WA]", 2},
      {"correction: End refused", &kFindCorrection, "", {{"", keys::kEnd}, {"WA"}}, "WA", "WA", ".WA]", 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string state = c.stateBefore;
    // A new machine for each case lets the log and the tones be checked as totals.
    SnapshotMachine m;
    const StateHelpOutcome out = HelpOn(m, *c.variant, c.strokes, state);
    EXPECT_EQ(out.how, EditEnd::kEnter);
    EXPECT_EQ(out.code, c.code);
    EXPECT_EQ(state, c.stateAfter);
    EXPECT_EQ(m.machine.display.Text(kRow, kCol - 1, 4), c.field);
    EXPECT_EQ(m.machine.display.Text(1, 1, 4), "FORM") << "the rest of the form is back";
    EXPECT_EQ(Sent(m, "~X:S=STATES/"), c.tables);
    // The screen must be saved before anything else is sent and restored last, so the two commands
    // bracket the whole log.
    EXPECT_EQ(m.machine.commandLog.front(), "~X:B=#1/");
    EXPECT_EQ(m.machine.commandLog.back(), "~X:S=#1/");
    EXPECT_EQ(static_cast<int>(m.backend.tones.size()), c.tones);
  }
}

TEST(StateHelp, HelpFieldSitsUnderTheTableOnACleanScreen) {
  SnapshotMachine sm;
  std::string state;
  HelpOn(sm, kEntryRecord, {{"NY"}}, state);
  // The first stop holds the screen as it was while the help waited for typing; by the time HelpOn
  // returns, the restore has already replaced it.
  const Stop& typing = sm.backend.stops.front();
  EXPECT_EQ(typing.Text(23, 30, 15), "STATE CODE  ..|");
  EXPECT_EQ(typing.Text(1, 1, 4), "    ") << "the form is cleared away while the table shows";
  EXPECT_EQ(typing.Text(kRow, kCol - 1, 4), "    ");
  EXPECT_EQ(sm.machine.display.Text(23, 30, 15), std::string(15, ' ')) << "the restore takes the prompt away";
}

// Alt+C in the record form's help starts the record over: the caller needs
// the key, and nothing is restored or stored.
TEST(StateHelp, AltCInTheRecordFormIsReportedToTheCaller) {
  SnapshotMachine sm;
  std::string state = "XX";
  const StateHelpOutcome out = HelpOn(sm, kEntryRecord, {{"N", keys::kAltC}}, state);
  EXPECT_EQ(out.how, EditEnd::kOwnKey);
  EXPECT_EQ(out.key, keys::kAltC);
  EXPECT_EQ(state, "XX");
  EXPECT_EQ(Sent(sm, "~X:S=#1/"), 0);
}

// The forms differ in where a '?' counts: "N?" calls the help in the record form but not in the
// constants form, and "?N" calls it in the correction form.
TEST(StateHelp, WhenEachFormCallsIt) {
  const std::tuple<const StateHelpVariant*, std::string, bool> cases[] = {
      {&kEntryRecord, "?", true},     {&kEntryRecord, "N?", true},     {&kEntryRecord, "NY", false},
      {&kEntryConstants, "?", true},  {&kEntryConstants, "N?", false}, {&kEntryConstants, "", false},
      {&kFindCorrection, "?N", true}, {&kFindCorrection, "WA", false},
  };
  for (const auto& [variant, result, wanted] : cases) EXPECT_EQ(StateHelpWanted(*variant, result), wanted) << result;
}

}  // namespace
