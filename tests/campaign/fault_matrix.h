// The fault matrix: every failure code a program's tables name, injected at
// every disk and printer operation a scripted route reaches, each case run
// on the virtual machine and checked against what its table says.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recovery/recovery_handler.h"
#include "platform/disk/faults.h"
#include "platform/screen/key.h"
#include "platform/virtual/virtual_machine.h"
#include "tests/campaign/workspace.h"

// The places a case can end at, over all the programs: a table built for
// the matrix resumes at these numbers, and each has a mark that tells it
// from the screen.
enum class At : int {
  kEntryStart = 1, kEntryAddPrompt, kEntryCreatePrompt, kEntryLoadedForm, kEntryNewForm, kEntryContinuation,
  kNotesMenu, kNotesLoad, kNotesSave,
  kHeadMenu, kHeadLibraryStart, kHeadLoad, kHeadSave,
  kMenuMain, kMenuDriveQuestion, kMenuDirectory, kMenuFileListing,
  kFindStart, kFindStartKeyWait, kFindFilePrompt, kFindSearchMenu, kFindRecordScreen,
  kSideFilePrompt, kSideReady, kSideDone, kSideStopped, kSideLeave,
};
constexpr int P(At at) { return static_cast<int>(at); }
// What a person would call the place, for the generated table.
std::string PlaceName(At at);

// The keys a route types, built the way a person would say them.
struct KeyScript {
  std::vector<Key> keys;
  KeyScript& Type(std::string_view text);
  KeyScript& Press(Key k, int times = 1);
  KeyScript& Down(int times) { return Press(keys::kDown, times); }
  KeyScript& Enter() { return Press(keys::kEnter); }
  // A look for a typed key that does not wait (a print run between its
  // cards) and finds none.
  KeyScript& NothingTyped() { return Press(kNothingTyped); }
  static constexpr Key kNothingTyped = Key::Ext(255);
};

// What the workspace must hold after a case: its files (probe files left
// out) and the common state.
struct World {
  Snapshot files;
  std::array<std::string, kCommonValues> common;
};

struct Route {
  std::string program;
  // open, read, write, close, create, list, make, erase or printer line.
  std::string operation;
  std::string during;  // what the program was doing, as the table names it
  Fault fault;         // its code is filled in for each case
  bool printer = false;
  KeyScript keys;      // typed to reach the operation
  bool capsLock = false;  // typed letters arrive with their case swapped
  // The handler that reacts there, built with the places of At, and its name.
  std::function<Handler()> table;
  std::string tableName;
  // What the program does itself for these codes (all, when empty and
  // `ownTable` is set), written as a table of the same pieces.
  std::function<Handler()> ownTable = {};
  std::vector<int> ownCodes = {};
  std::string ownName = {};
  std::string fileName;  // the file the messages name
  At afterSuccess;        // where a retried operation leads once it works
  std::optional<At> afterSkip;
  // The program goes on here whatever the table resumes at (KVENTRY keeps
  // an abandoned save's list at its continuation options).
  std::optional<At> resumeInstead;
  // When the route's work (a load, a save) shows in the world: never, once
  // the failed operation has been retried, or already before the failure.
  enum class Effect { kNone, kWhenRetried, kAlready } effect = Effect::kNone;
  std::function<void(World&)> applyEffect = {};
  std::function<void(VirtualMachine&)> setUp = {};
  std::vector<int> codes;  // the codes injected
};

// A route with what every route names; the caller sets the rest.
Route MakeRoute(std::string program, std::string operation, std::string during, DeviceOp op, int after,
                std::string name, KeyScript keys, At afterSuccess, std::vector<int> codes);

// The routes a list program takes through LIST1 of the workspace: its
// open and three reads while `load` loads it (then `loaded`), and the
// open, two writes (the count, record `lastRecord` + 1) and the close
// while `save` saves it (then `saved`); `base` gives the rest.
std::vector<Route> ListFileRoutes(const Route& base, KeyScript load, At loaded, KeyScript save, At saved,
                                  int lastRecord);

// One line of the generated table.
struct CaseOutcome {
  std::string program, operation, during, table;
  int code = 0;
  std::string row, shown, answer, endsAt;
  std::vector<std::string> faults;  // empty when the case holds
};

// The common state every case starts from: drive B, MAIL, and messages,
// header and reply address confirmed.
void ConfirmedState(std::array<std::string, kCommonValues>& common);

// Every code of the route, every path of its reaction.
std::vector<CaseOutcome> RunRoute(const Route& route);

// The code one above the route's table's named codes that no table of the
// program names, for the row of all other codes.
int UnnamedCode(const std::vector<int>& named);

// The generated table as Markdown.
void WriteMatrix(const std::vector<CaseOutcome>& cases, const std::filesystem::path& file);

// The routes of each program, one table a program.
std::vector<Route> MenuRoutes();
std::vector<Route> EntryRoutes();
std::vector<Route> FindRoutes();
std::vector<Route> NotesRoutes();
std::vector<Route> HeadRoutes();
std::vector<Route> SideRoutes();
