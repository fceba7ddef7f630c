// A case is the route's keys, the keys its reaction's waits take, and one
// planned failure; the screen at each stop after the failure, the pauses,
// the commands, the place it ends at, the files and the common state are
// then held against the table and against what must never be lost.
#include "tests/campaign/fault_matrix.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "forms/bar_menu.h"
#include "common/common_state.h"
#include "tests/campaign/reaction_plan.h"
#include "tests/campaign/suite_programs.h"
#include "tests/support/program_run.h"

namespace {

using Mark = std::function<bool(const VirtualMachine&, const std::string& result)>;

// Returns whichever of `commands` was logged last, or an empty string if none was. Commands not in
// the list do not count, so a mark can tell which of two screens was drawn later even when other
// commands followed.
std::string LastOf(const VirtualMachine& vm, std::initializer_list<const char*> commands) {
  const auto& log = vm.machine.commandLog;
  for (auto it = log.rbegin(); it != log.rend(); ++it)
    for (const char* c : commands)
      if (*it == c) return c;
  return {};
}

// Coordinates count from 1, and the blanks in `text` matter: " 1 " does not match where " 12"
// stands.
bool Reads(const VirtualMachine& vm, int row, int col, std::string_view text) {
  return vm.machine.display.Text(row, col, static_cast<int>(text.size())) == text;
}

bool Shows(const VirtualMachine& vm, std::string_view text) {
  return vm.machine.display.Dump().find(text) != std::string::npos;
}

// Tests the colours of a single cell, which is enough to tell which menu entry the selection bar
// is on.
bool BarOn(const VirtualMachine& vm, int row, int col) {
  const Cell& c = vm.machine.display.At(row, col);
  return c.fg == kBarFg && c.bg == kBarBg;
}

// Maps each place a case can end at to its label in the matrix and to a test of the screen, the
// command log and the program's result. The marks of similar places must exclude each other, or a
// case that ended at the wrong one would pass.
const std::map<At, std::pair<std::string, Mark>>& Marks() {
  using R = const std::string&;
  using V = const VirtualMachine&;
  // The map is static and outlives this local, so the marks capture it by value. Every mark but
  // the one for kSideLeave asks for it; that one expects the program to have ended with KVMENU as
  // its result.
  const auto waiting = [](R result) { return result == kStillWaiting; };
  static const std::map<At, std::pair<std::string, Mark>> marks{
      {At::kEntryStart, {"start screen", [=](V vm, R r) { return waiting(r) && Reads(vm, 23, 34, "ROUTINE LOADED"); }}},
      {At::kEntryAddPrompt,
       {"file prompt (add)",
        [=](V vm, R r) { return waiting(r) && Shows(vm, ".....ENTER THE FILE NAME AND EXTENSION..(IF ANY)..?"); }}},
      {At::kEntryCreatePrompt,
       {"file prompt (new)", [=](V vm, R r) { return waiting(r) && Shows(vm, "ENTER THE NAME OF YOUR NEW DATA FILE ??"); }}},
      {At::kEntryLoadedForm,
       {"record form, record 4 after the 3 loaded", [=](V vm, R r) {
          // The record number tells this place from the new form, which shows 1: after three
          // loaded records the next to enter is 4. ENTER drawn later than EDATA would mean the
          // form has been left.
          return waiting(r) && LastOf(vm, {"~X:S=EDATA/", "~X:S=ENTER/"}) == "~X:S=EDATA/" && Reads(vm, 3, 57, " 4 ");
        }}},
      {At::kEntryNewForm,
       {"record form, record 1", [=](V vm, R r) {
          return waiting(r) && LastOf(vm, {"~X:S=EDATA/", "~X:S=ENTER/"}) == "~X:S=EDATA/" && Reads(vm, 3, 57, " 1 ");
        }}},
      {At::kEntryContinuation,
       {"continuation options",
        [=](V vm, R r) { return waiting(r) && Shows(vm, " CONTINUATION OPTIONS....ENTER YOUR SELECTION.?"); }}},
      {At::kNotesMenu,
       {"menu", [=](V vm, R r) { return waiting(r) && vm.machine.commandLog.back() == "~X:S=POSTMENU/" && BarOn(vm, 9, 31); }}},
      {At::kNotesLoad,
       {"load prompt", [=](V vm, R r) {
          return waiting(r) && vm.machine.commandLog.back() == "~X:S=LOAD,(3,73),(18,80),(3,73)/" &&
                 Reads(vm, 21, 10, "ENTER THE NAME OF THE FILE TO BE LOADED....");
        }}},
      {At::kNotesSave,
       {"save prompt", [=](V vm, R r) {
          return waiting(r) && vm.machine.commandLog.back() == "~X:S=SAVE,(3,73),(18,80),(3,73)/" &&
                 Reads(vm, 21, 10, "ENTER NAME OF FILE TO BE SAVED");
        }}},
      {At::kHeadMenu,
       {"menu", [=](V vm, R r) {
          // Both header menu places show the same screen and bar, so the number of times the
          // PERMIT library was selected tells them apart: once here, twice by way of the library.
          return waiting(r) && LastOf(vm, {"~X:S=HEADER/"}) == "~X:S=HEADER/" && BarOn(vm, 9, 5) &&
                 CountOf(vm.machine.commandLog, "~X:L=PERMIT/") == 1;
        }}},
      {At::kHeadLibraryStart,
       {"menu by way of the library", [=](V vm, R r) {
          return waiting(r) && vm.machine.commandLog.back() == "~X:S=HEADER/" && BarOn(vm, 9, 5) &&
                 CountOf(vm.machine.commandLog, "~X:L=PERMIT/") == 2;
        }}},
      {At::kHeadLoad,
       {"load prompt", [=](V vm, R r) {
          return waiting(r) && vm.machine.commandLog.back() == "~X:S=LOADP,(3,73),(18,80),(3,73)/" &&
                 Reads(vm, 21, 10, "ENTER THE NAME OF THE FILE TO BE LOADED....");
        }}},
      {At::kHeadSave,
       {"save prompt", [=](V vm, R r) {
          return waiting(r) && vm.machine.commandLog.back() == "~X:S=SAVEP,(3,73),(18,80),(3,73)/" &&
                 Reads(vm, 21, 10, "NAME OF FILE TO BE SAVED ?");
        }}},
      {At::kMenuMain,
       {"main menu", [=](V vm, R r) {
          return waiting(r) && vm.machine.commandLog.back() == "~X:S=KORVELL/" && BarOn(vm, 10, 6) &&
                 Reads(vm, 10, 6, " ENTER/EDIT MESSAGES       ");
        }}},
      {At::kMenuDriveQuestion,
       {"drive question",
        [=](V vm, R r) { return waiting(r) && vm.machine.commandLog.back() == "~X:S=350A,(1,1),(10,48),(15,16)/"; }}},
      {At::kMenuDirectory,
       {"directory screen", [=](V vm, R r) {
          // The listing and the directory screen are told apart by which of DIR01 and LOAD100 was
          // drawn last.
          return waiting(r) && LastOf(vm, {"~X:S=DIR01/", "~X:S=LOAD100/"}) == "~X:S=DIR01/" &&
                 Reads(vm, 21, 4, "MAKE DIRECTORY") && BarOn(vm, 21, 4);
        }}},
      {At::kMenuFileListing,
       {"file listing", [=](V vm, R r) {
          return waiting(r) && LastOf(vm, {"~X:S=DIR01/", "~X:S=LOAD100/"}) == "~X:S=LOAD100/";
        }}},
      {At::kFindStart,
       {"start screen", [=](V vm, R r) {
          return waiting(r) && Reads(vm, 24, 34, "ROUTINE LOADED") && Reads(vm, 1, 20, " DRIVE B: IS THE DEFAULT");
        }}},
      {At::kFindStartKeyWait,
       {"start screen's wait for a key", [=](V vm, R r) {
          // The drive line is what separates the two start places: here it is not there, while
          // kFindStart requires it.
          return waiting(r) && vm.machine.commandLog.back() == "~X:S=SEARCH/" && !Reads(vm, 1, 20, " DRIVE B:");
        }}},
      {At::kFindFilePrompt,
       {"file prompt", [=](V vm, R r) {
          return waiting(r) && Shows(vm, " WHAT IS THE NAME AND EXTENSION (IF ANY) OF THE FILE TO BE PRINTED ");
        }}},
      {At::kFindSearchMenu,
       {"search menu, 3 records", [=](V vm, R r) {
          // The space bar prompt belongs to the record screen, so its absence shows that the
          // program is back at the menu.
          return waiting(r) && LastOf(vm, {"~X:S=SRSORT/"}) == "~X:S=SRSORT/" && Reads(vm, 14, 4, " 3 ") &&
                 !Shows(vm, "ENTER SPACE BAR TO CONTINUE");
        }}},
      {At::kFindRecordScreen,
       {"record 1 on its screen", [=](V vm, R r) {
          return waiting(r) && Reads(vm, 3, 1, "RECORD  1 ") &&
                 Shows(vm, "ENTER SPACE BAR TO CONTINUE ..........OR ENTER ..");
        }}},
      {At::kSideFilePrompt,
       {"file prompt", [=](V vm, R r) {
          // The cursor must be on the first cell of the field as well, since the dots alone do not
          // show that the program is waiting for a name there.
          return waiting(r) && LastOf(vm, {"~X:S=SIDEFILE/", "~X:S=SIDEBOX,(1,1),(7,51),(10,15)/"}) ==
                                   "~X:S=SIDEFILE/" &&
                 Reads(vm, 19, 26, "............") && vm.machine.display.Row() == 19 && vm.machine.display.Col() == 26;
        }}},
      {At::kSideReady, {"ready question", [=](V vm, R r) { return waiting(r) && Shows(vm, "ENTER: START PRINTING"); }}},
      {At::kSideDone, {"the run done", [=](V vm, R r) { return waiting(r) && Shows(vm, "PRINTING DONE."); }}},
      {At::kSideStopped, {"the run stopped", [=](V vm, R r) { return waiting(r) && Shows(vm, "PRINTING STOPPED"); }}},
      {At::kSideLeave, {"back to KVMENU", [=](V, R r) { return r == "KVMENU"; }}},
  };
  return marks;
}

// Swaps the case of letters, as the keyboard does under caps lock: 'y' (121) becomes 'Y' (89) and
// the other way round. Extended keys, digits and signs pass unchanged.
Key UnderCaps(Key k) {
  if (k.IsExt()) return k;
  if (k.ch >= 'a' && k.ch <= 'z') return Key::Char(static_cast<std::uint8_t>(k.ch - 32));
  if (k.ch >= 'A' && k.ch <= 'Z') return Key::Char(static_cast<std::uint8_t>(k.ch + 32));
  return k;
}

// Strips blanks only. An all-blank text must return early, since there is no first character to
// cut from.
std::string Trim(const std::string& s) {
  const auto a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The probes' files come and go with every screen that probes; they hold
// nothing of the user's.
Snapshot WithoutProbes(Snapshot s) {
  for (auto it = s.begin(); it != s.end();) {
    const std::string name = std::filesystem::path(it->first).filename().string();
    const bool probe = name == "INTAL" || name == "INTAL.MSG" || name == "INTAL.RPL" || name == "ZYX";
    // `erase` returns the next entry, so the loop steps forward by itself only when nothing was
    // removed.
    it = probe ? s.erase(it) : std::next(it);
  }
  return s;
}

// A text with a place and no reason must stand exactly there. One with a reason may also stand
// elsewhere, and one without a place is looked for on the whole screen, row by row, so a text
// running over a row's end is not found.
bool StoodAt(const Stop& stop, const PlannedText& t) {
  const int len = static_cast<int>(t.text.size());
  if (t.at && stop.Text(t.at->row, t.at->col, len) == t.text) return true;
  if (t.at && !t.reason) return false;
  for (int row = 1; row <= kScreenRows; ++row)
    if (stop.Text(row, 1, kScreenCols).find(t.text) != std::string::npos) return true;
  return false;
}

// The moment the planned failure was met: how much of each record was
// there then, so that only what came after it is held against the table.
struct Met {
  bool met = false;
  // Each is the length of a recorded list at the moment of the failure, and so the index of the
  // first entry that came after it.
  std::size_t stops = 0, pauses = 0, tones = 0, commands = 0;
};

// Plays one case on a fresh machine and collects everything that went wrong in `out.faults`. The
// checks go on after a fault, so one case can report several.
CaseOutcome RunCase(const Route& route, int code, const std::string& row, const ReactionPath& path) {
  CaseOutcome out{route.program, route.operation, route.during, route.tableName, code, row, {}, path.answer, {}, {}};
  for (const PlannedText& t : path.shown) out.shown += (out.shown.empty() ? "" : " / ") + Trim(t.text);

  VirtualMachine vm("AB");
  PrepareWorkspace(vm.home());
  ConfirmedState(vm.machine.common);
  vm.machine.library = "KORVELL";
  if (route.setUp) route.setUp(vm);
  // Taken after `setUp`, so what the route prepares belongs to the expected world and is not
  // reported as a change.
  World expected{WithoutProbes(TakeSnapshot(vm.home())), vm.machine.common};

  for (Key k : route.keys.keys) {
    // This marker stands among the keys for a moment without typing; it goes to the backend as
    // such and not as a key press.
    if (k == KeyScript::kNothingTyped)
      vm.backend.NothingTyped();
    else
      vm.backend.Press(route.capsLock ? UnderCaps(k) : k);
  }
  // The reaction's keys are queued behind the route's before the program starts. If the program
  // takes fewer or more than planned, it shows at the end as keys left over or as the wrong place.
  for (Key k : path.keys) vm.backend.Press(route.capsLock ? UnderCaps(k) : k);
  // The route's fault is a template: the code is filled in for this case. It strikes once, so that
  // a retry of the same operation can go through.
  Fault fault = route.fault;
  fault.code = code;
  fault.times = 1;
  (route.printer ? vm.machine.printer.Faults() : vm.machine.disk.Faults()).Add(fault);
  Met met;
  const auto watcher = [&](DeviceOp, const std::string&, int failsWith) {
    // Only the first failure sets the marks; a later one would move them past the reaction that is
    // being checked.
    if (failsWith == 0 || met.met) return;
    met = {true, vm.backend.stops.size(), vm.backend.pauses.size(), vm.backend.tones.size(),
           vm.machine.commandLog.size()};
  };
  vm.machine.disk.Faults().Watch(watcher);
  vm.machine.printer.Faults().Watch(watcher);

  std::string result;
  try {
    // An exception that gets out of the program becomes a fault of the case. `result` then stays
    // empty, which no mark accepts, so the ending is reported too.
    result = RunToEnd([&] { return (*SuiteProgram(route.program))(vm.machine); });
  } catch (const std::exception& e) {
    out.faults.push_back(std::string("let a failure out: ") + e.what());
  }
  // Records the final screen as a stop, so a message still standing when the run ends counts as
  // seen. It must come before the stops are copied below.
  vm.backend.StopHere(vm.machine.display);
  // The watcher refers to the local `met`, so both devices let go of it as soon as the run is
  // over.
  vm.machine.disk.Faults().Watch(nullptr);
  vm.machine.printer.Faults().Watch(nullptr);
  auto fault_ = [&](const std::string& f) { out.faults.push_back(f); };

  if (!met.met) fault_("the route never reached the operation");
  // If the failure was never met, the marks are still 0 and the whole run is searched.
  const std::vector<Stop> after(vm.backend.stops.begin() + static_cast<long>(met.stops), vm.backend.stops.end());
  for (const PlannedText& t : path.shown) {
    // One stop showing the text is enough, and the order in which several texts appeared is not
    // checked.
    const bool stood = std::any_of(after.begin(), after.end(), [&](const Stop& s) { return StoodAt(s, t); });
    if (!stood) {
      fault_("\"" + t.text + "\"" +
             (t.at ? " at " + std::to_string(t.at->row) + "," + std::to_string(t.at->col) : std::string()) +
             " never stood where the user could read it");
    }
  }
  // The pauses must come in the table's order, but others may lie between them. For 2 and 5
  // seconds a run with 2, 1, 5 passes, while 5, 2 fails because no 5 follows the 2.
  std::size_t p = met.pauses;
  for (double seconds : path.pauses) {
    while (p < vm.backend.pauses.size() && vm.backend.pauses[p] != seconds) ++p;
    if (p == vm.backend.pauses.size()) {
      fault_("no pause of " + std::to_string(static_cast<int>(seconds)) + " seconds");
      break;
    }
    ++p;
  }
  const auto& log = vm.machine.commandLog;
  // Each command is looked for by itself after the failure, so their order is not checked.
  for (const std::string& c : path.commands)
    if (std::find(log.begin() + static_cast<long>(std::min(met.commands, log.size())), log.end(), c) == log.end())
      fault_("the screen command " + c + " was never sent");
  // A tone of 0 in the path means that none is expected; one that sounds all the same is not
  // reported.
  if (path.tone > 0) {
    const auto& tones = vm.backend.tones;
    const bool sounded = std::any_of(tones.begin() + static_cast<long>(std::min(met.tones, tones.size())), tones.end(),
                                     [&](const ToneEvent& t) { return t.hz == 37 && t.ticks == path.tone; });
    if (!sounded) fault_("no refusal tone of " + std::to_string(path.tone) + " ticks");
  }

  // A retry ends where the route ends without a failure. A skip ends at the route's own place for
  // it, if it has one, and else at the same place as success.
  At ends = route.afterSuccess;
  if (path.ending == Ending::Kind::kSkip) ends = route.afterSkip.value_or(route.afterSuccess);
  // The route's own place wins over the one the table names; the matrix then shows both when they
  // differ.
  if (path.ending == Ending::Kind::kResume) ends = route.resumeInstead.value_or(static_cast<At>(path.place));
  out.endsAt = PlaceName(ends);
  if (route.resumeInstead && path.ending == Ending::Kind::kResume && static_cast<At>(path.place) != ends)
    out.endsAt += " (the table: " + PlaceName(static_cast<At>(path.place)) + ")";
  // The screen dump follows a line break, so WriteMatrix, which keeps the first line of a fault,
  // leaves it out of the table.
  if (!Marks().at(ends).second(vm, result))
    fault_("ended elsewhere than at the " + PlaceName(ends) + " (" + result + "):\n" + vm.machine.display.Dump());
  if (vm.backend.KeysLeft() != 0) fault_("keys were left unread: the reaction waited less than its table says");

  // Decides whether the operation's effect belongs to the expected world. With kAlready it does
  // whatever the reaction was; with kWhenRetried only if the path ends in a retry, since after a
  // skip or a resume the operation was not carried out.
  const bool done = path.ending == Ending::Kind::kRetry;
  if (route.effect == Route::Effect::kAlready || (route.effect == Route::Effect::kWhenRetried && done))
    route.applyEffect(expected);
  // Files are compared both ways: this loop finds those that appeared or changed, the next one
  // those that are gone.
  for (const auto& [name, bytes] : WithoutProbes(TakeSnapshot(vm.home()))) {
    const auto it = expected.files.find(name);
    if (it == expected.files.end()) fault_(name + " appeared");
    else if (it->second != bytes) fault_(name + " changed");
  }
  for (const auto& [name, bytes] : expected.files)
    if (!std::filesystem::exists(vm.home() / name)) fault_(name + " vanished");
  // The confirmed parts of the card and their flags; KVMENU's own values
  // (drive, path, started, print type) follow its own rules.
  static const std::pair<const char*, std::pair<int, int>> kParts[] = {
      {"the return address", {3, 8}}, {"the permit stamp", {9, 12}},    {"a header flag", {13, 14}},
      {"a message flag", {16, 17}},   {"the card message", {18, 38}},   {"the reply message", {39, 59}},
      {"the reply address", {60, 65}}, {"the reply address flag", {67, 67}},
  };
  for (const auto& [part, lines] : kParts) {
    for (int n = lines.first; n <= lines.second; ++n) {
      // The value numbers in `kParts` count from 1 and include both ends, so value 3 is
      // `common[2]`.
      const auto i = static_cast<std::size_t>(n - 1);
      if (vm.machine.common[i] == expected.common[i]) continue;
      fault_(std::string(part) + " is not what it must be: value " + std::to_string(n) + " is \"" +
             vm.machine.common[i] + "\", not \"" + expected.common[i] + "\"");
      // One difference a part is enough; a lost card message would otherwise give 21 faults.
      break;
    }
  }
  return out;
}

}  // namespace

// Throws std::out_of_range for a place without an entry in Marks, so a new place needs its mark
// before a route may use it.
std::string PlaceName(At at) { return Marks().at(at).first; }

// Returns the script itself, so that typing and key presses can be chained in the order they are
// to be played.
KeyScript& KeyScript::Type(std::string_view text) {
  for (char c : text) keys.push_back(Key::Char(static_cast<std::uint8_t>(c)));
  return *this;
}

KeyScript& KeyScript::Press(Key k, int times) {
  for (int i = 0; i < times; ++i) keys.push_back(k);
  return *this;
}

// The fault gets code 0 here only to fill the field; RunCase puts in the code of each case.
// `after` is the number of matching operations let through before the one that fails, so 0 fails
// the first.
Route MakeRoute(std::string program, std::string operation, std::string during, DeviceOp op, int after,
                std::string name, KeyScript keys, At afterSuccess, std::vector<int> codes) {
  Route r;
  r.program = std::move(program);
  r.operation = std::move(operation);
  r.during = std::move(during);
  r.fault = Fault{op, 0, after, 1, std::move(name)};
  r.keys = std::move(keys);
  r.afterSuccess = afterSuccess;
  r.codes = std::move(codes);
  return r;
}

// Makes the routes for loading and saving a list, one for each step below. What they share, such
// as the program, the table and the codes, comes from `base`; its operation, fault, keys and place
// after success are replaced.
std::vector<Route> ListFileRoutes(const Route& base, KeyScript load, At loaded, KeyScript save, At saved,
                                  int lastRecord) {
  struct Step {
    const char* operation;
    const char* during;
    DeviceOp op;
    int after;
    bool saving;
  };
  // With three records a load makes 1 + 3 x 10 = 31 reads, so letting 30 through fails the last.
  // In the same way a `lastRecord` of 4 lets four writes pass, the count's among them, and fails
  // the fifth.
  const Step steps[] = {
      {"open", "loading LIST1", DeviceOp::kOpenRead, 0, false},
      {"read", "loading LIST1, its count", DeviceOp::kRead, 0, false},
      {"read", "loading LIST1, record 1", DeviceOp::kRead, 1, false},
      // A count and ten fields a record.
      {"read", "loading LIST1, the last field", DeviceOp::kRead, 30, false},
      {"open", "saving LIST1", DeviceOp::kOpenWrite, 0, true},
      {"write", "saving LIST1, its count", DeviceOp::kWrite, 0, true},
      {"write", "saving LIST1, its last record", DeviceOp::kWrite, lastRecord, true},
      {"close", "saving LIST1", DeviceOp::kClose, 0, true},
  };
  std::vector<Route> routes;
  for (const Step& s : steps) {
    Route r = base;
    r.operation = s.operation;
    r.during = s.during;
    r.fault = Fault{s.op, 0, s.after, 1, "LIST1"};
    r.keys = s.saving ? save : load;
    r.afterSuccess = s.saving ? saved : loaded;
    r.fileName = "LIST1";
    routes.push_back(std::move(r));
  }
  return routes;
}

// Fills the state with texts that differ from line to line and part to part, so that a value lost,
// moved or overwritten by a reaction shows up when RunCase compares the two states.
void ConfirmedState(std::array<std::string, kCommonValues>& common) {
  CommonState s(common);
  s.DataDrive() = "B";
  s.DataPath() = "MAIL";
  s.MenuStarted() = kMenuStartedMarker;
  for (int n = 1; n <= 6; ++n) s.ReturnAddress(n) = "RETURN " + std::to_string(n);
  for (int k = 1; k <= 4; ++k) s.PermitStamp(k) = "PERMIT " + std::to_string(k);
  for (int n = 1; n <= 6; ++n) s.ReplyAddress(n) = "REPLY " + std::to_string(n);
  // 21 lines each, matching the values 18 to 38 and 39 to 59 that RunCase checks.
  for (int n = 1; n <= 21; ++n) {
    s.CardMessage(n) = "CONFIRMED CARD " + std::to_string(n);
    s.ReplyMessage(n) = "CONFIRMED REPLY " + std::to_string(n);
  }
  s.ReturnAddressFlag() = s.PermitStampFlag() = s.ReplyAddressFlag() = "YES";
  s.CardMessageFlag() = s.ReplyMessageFlag() = "YES";
  s.PrintType() = "S";
}

// Gives a code that a table does not name, to reach its row for all other codes. With 7 and 9
// named it returns 10; if the whole list is named it falls back to 99.
int UnnamedCode(const std::vector<int>& named) {
  for (int code : {7, 9, 10, 13, 17, 24, 25, 27, 52, 53, 54, 57, 58, 61, 62, 64, 67, 70, 71, 72, 74, 75, 76})
    if (std::find(named.begin(), named.end(), code) == named.end()) return code;
  return 99;
}

// Runs one case for each way through the reaction to each code, so a table row that offers several
// answers gives several cases.
std::vector<CaseOutcome> RunRoute(const Route& route) {
  std::vector<CaseOutcome> out;
  // A route without a table gets an empty handler, which serves only the codes its own table does
  // not take.
  const Handler table = route.table ? route.table() : Handler{};
  const std::optional<Handler> own = route.ownTable ? std::optional(route.ownTable()) : std::nullopt;
  MessageValues values;
  values.fileName = route.fileName;
  for (int code : route.codes) {
    // An own table with no codes listed takes every code; with a list it takes those alone, and
    // the rest go to the shared table.
    const bool ownCode =
        own && (route.ownCodes.empty() ||
                std::find(route.ownCodes.begin(), route.ownCodes.end(), code) != route.ownCodes.end());
    const Handler& h = ownCode ? *own : table;
    for (const ReactionPath& path : PathsOf(h, code, values)) {
      // Cases of an own table show "-" as their row and are then given that table's name in place
      // of the shared one.
      CaseOutcome c = RunCase(route, code, ownCode ? "-" : RowOf(h, code), path);
      if (ownCode) c.table = route.ownName;
      out.push_back(std::move(c));
    }
  }
  return out;
}

void WriteMatrix(const std::vector<CaseOutcome>& cases, const std::filesystem::path& file) {
  // Sets, so that the heading counts different programs, operations, routes and codes however many
  // cases share them.
  std::set<std::string> programs, operations, routes;
  std::set<int> codes;
  int failing = 0;
  for (const CaseOutcome& c : cases) {
    programs.insert(c.program);
    operations.insert(c.operation);
    routes.insert(c.program + c.operation + c.during);
    codes.insert(c.code);
    failing += c.faults.empty() ? 0 : 1;
  }
  // Replaces the matrix of an earlier run.
  std::ofstream f(file, std::ios::trunc);
  f << "# Fault matrix\n\n"
    << "Written by the fault matrix test (kv_tests, FaultMatrix.*): " << cases.size() << " cases, one failure each, "
    << programs.size() << " programs, " << routes.size() << " routes to " << operations.size()
    << " kinds of operation, " << codes.size()
    << " failure codes; " << failing << " cases failing.\n\n"
    << "| program | operation | during | handled by | code | row | shown | answer | ends at | holds |\n"
    << "|---|---|---|---|---|---|---|---|---|---|\n";
  // A bare "|" would start a new column and a line break would end the row, so the first is
  // escaped and the second becomes a blank.
  auto cell = [](std::string s) {
    std::string out;
    for (char c : s) out += c == '|' ? std::string("\\|") : c == '\n' ? std::string(" ") : std::string(1, c);
    return out;
  };
  for (const CaseOutcome& c : cases) {
    std::string holds = "yes";
    if (!c.faults.empty()) {
      holds = "NO:";
      // Only the first line of each fault goes into the table; `substr` takes the whole text when
      // there is no line break.
      for (const auto& fault : c.faults) holds += " " + fault.substr(0, fault.find('\n')) + ";";
    }
    f << "| " << c.program << " | " << c.operation << " | " << cell(c.during) << " | " << cell(c.table) << " | "
      << c.code << " | " << c.row << " | " << cell(c.shown) << " | " << cell(c.answer) << " | " << cell(c.endsAt)
      << " | " << cell(holds) << " |\n";
  }
}
