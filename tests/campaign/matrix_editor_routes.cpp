// The fault matrix's routes through KVNOTES and KVHEAD: their load and save
// screens, with the drive probe, the listing, the open, each read and
// write, and the close of the file.
#include <array>

#include "common/common_state.h"
#include "recovery/recovery_tables.h"
#include "head/header_file.h"
#include "tests/campaign/fault_matrix.h"
#include "tests/campaign/file_rules.h"
#include "tests/campaign/reaction_plan.h"

namespace {

// What both editors' routes differ in.
struct Editor {
  std::string program;
  int loadItem, saveItem;  // menu items, counted from 1
  std::string probe, pattern, file;  // "INTAL.MSG", "*.MSG", "CARDS.MSG"
  // These must be the exact numbers of calls, since the last one is picked as the count less 1.
  // With a number too high, the fault would wait for a call that never comes.
  int reads, writes;                 // read and write calls of a whole file
  At menu, load, save;
  // Functions that build the tables, not the tables themselves: they are called once here to
  // collect the codes and handed on in each route.
  std::function<Handler()> loadTable, saveTable, probeTable;
  std::string name;  // the file's name as typed
  std::function<void(World&)> loaded;  // the common state after a whole load
  std::function<void(World&)> saved;   // the file after a whole save
};

// Gives 13 routes for an editor: the probe and the listing of both screens, the open and three
// reads of a load, and the open, three writes and the close of a save.
std::vector<Route> EditorRoutes(const Editor& e) {
  const Handler load = e.loadTable(), save = e.saveTable();
  std::vector<int> codes = CodesNamed({&load, &save});
  // The extra code stands for all codes without a row of their own, so it can be chosen only once
  // the named ones are collected. Every route below gets this same list, whichever handler reacts.
  codes.push_back(UnnamedCode(codes));

  auto route = [&](std::string operation, std::string during, DeviceOp op, int after, std::string name,
                   bool saving) {
    KeyScript keys;
    // The menu starts on its first item, so item 3 takes two presses of Down and item 4 takes
    // three.
    keys.Down((saving ? e.saveItem : e.loadItem) - 1).Enter();
    // As it stands, the route ends at the load or save screen after a successful retry and expects
    // no change in the world; `named` alters both.
    Route r = MakeRoute(e.program, std::move(operation), std::move(during), op, after, std::move(name),
                        std::move(keys), saving ? e.save : e.load, codes);
    r.table = saving ? e.saveTable : e.loadTable;
    r.tableName = saving ? "save handler" : "load handler";
    r.fileName = e.file;
    return r;
  };
  // For operations that begin only once a file name is entered. The name is added after the keys
  // that open the screen, a retry that works leads back to the menu, and the load or save shows in
  // the world only after such a retry.
  auto named = [&](Route r, bool saving) {
    r.keys.Type(e.name + "\r");
    r.afterSuccess = e.menu;
    r.effect = Route::Effect::kWhenRetried;
    r.applyEffect = saving ? e.saved : e.loaded;
    return r;
  };

  std::vector<Route> routes;
  // The probe and the listing run as the screen opens, before any name is typed, so these routes
  // do not go through `named`.
  for (bool saving : {false, true}) {
    const std::string screen = saving ? "the save screen" : "the load screen";
    Route probe = route("create", "the drive probe of " + screen, DeviceOp::kCreate, 0, e.probe, saving);
    probe.table = e.probeTable;
    probe.tableName = "drive probe handler";
    // No file is named yet: the messages name none.
    probe.fileName.clear();
    routes.push_back(probe);
    Route listing = route("list", "the listing of " + screen, DeviceOp::kList, 0, e.pattern, saving);
    listing.fileName.clear();
    routes.push_back(listing);
  }
  routes.push_back(named(route("open", "loading " + e.file, DeviceOp::kOpenRead, 0, e.file, false), false));
  // The first, second and last read: 1, 2 and 43 for KVNOTES, and all three for KVHEAD. The first
  // takes the count line, so a failure there comes before any content, while the last comes when
  // all but one item has been read.
  for (int after : {0, 1, e.reads - 1})
    routes.push_back(named(route("read", "loading " + e.file + ", read " + std::to_string(after + 1),
                                 DeviceOp::kRead, after, e.file, false),
                           false));
  routes.push_back(named(route("open", "saving " + e.file, DeviceOp::kOpenWrite, 0, e.file, true), true));
  for (int after : {0, 1, e.writes - 1})
    routes.push_back(named(route("write", "saving " + e.file + ", write " + std::to_string(after + 1),
                                 DeviceOp::kWrite, after, e.file, true),
                           true));
  // By now all the data has been written, yet the save still counts as done only once the close
  // has worked.
  routes.push_back(named(route("close", "saving " + e.file, DeviceOp::kClose, 0, e.file, true), true));
  return routes;
}

recovery_tables::NotesPlaces NotesPlaces() {
  return {.programStart = P(At::kNotesMenu), .loadScreen = P(At::kNotesLoad), .saveScreen = P(At::kNotesSave)};
}

recovery_tables::HeadPlaces HeadPlaces() {
  return {.programStart = P(At::kHeadMenu), .libraryStart = P(At::kHeadLibraryStart), .loadScreen = P(At::kHeadLoad),
          .saveScreen = P(At::kHeadSave)};
}

}  // namespace

std::vector<Route> NotesRoutes() {
  return EditorRoutes({
      .program = "KVNOTES", .loadItem = 3, .saveItem = 4,
      .probe = "INTAL.MSG", .pattern = "*.MSG", .file = "CARDS.MSG",
      .reads = 43, .writes = 43,
      .menu = At::kNotesMenu, .load = At::kNotesLoad, .save = At::kNotesSave,
      .loadTable = [] { return recovery_tables::NotesLoad(NotesPlaces()); },
      .saveTable = [] { return recovery_tables::NotesSave(NotesPlaces()); },
      .probeTable = [] { return recovery_tables::NotesProbe(P(At::kNotesMenu)); },
      .name = "CARDS",
      .loaded =
          [](World& w) {
            CommonState s(w.common);
            // These lines have to match the message file in the workspace. Odd reply lines have
            // text and even ones are empty, so a load that drops or shifts empty lines is noticed.
            for (int n = 1; n <= 21; ++n) {
              s.CardMessage(n) = "CARD LINE " + std::to_string(n) + ", \"QUOTED\"";
              s.ReplyMessage(n) = n % 2 ? "REPLY LINE " + std::to_string(n) : "";
            }
            // Cases start with the messages confirmed; a load takes that back, so the expected
            // state has to change as well.
            s.CardMessageFlag() = s.ReplyMessageFlag() = "NO";
          },
      .saved = [](World& w) { w.files[workspace::kMessages] = MessageFileOf(w.common); },
  });
}

std::vector<Route> HeadRoutes() {
  return EditorRoutes({
      .program = "KVHEAD", .loadItem = 3, .saveItem = 4,
      .probe = "INTAL.RPL", .pattern = "*.RPL", .file = "OFFICE.RPL",
      .reads = 3, .writes = 3,
      .menu = At::kHeadMenu, .load = At::kHeadLoad, .save = At::kHeadSave,
      .loadTable = [] { return recovery_tables::HeadLoad(HeadPlaces()); },
      .saveTable = [] { return recovery_tables::HeadSave(HeadPlaces()); },
      .probeTable = [] { return recovery_tables::HeadProbe(P(At::kHeadMenu)); },
      .name = "OFFICE",
      .loaded =
          [](World& w) {
            // The expected values come from the workspace's own header file, so they follow it if
            // it changes.
            const header_file::Contents c = header_file::Read(WorkspaceHeader());
            CommonState s(w.common);
            for (int n = 1; n <= 6; ++n) s.ReturnAddress(n) = c.values[static_cast<std::size_t>(n - 1)];
            // The 16 values lie in file order: return address at 0 to 5, permit stamps at 6 to 9,
            // reply address at 10 to 15.
            for (int k = 1; k <= 4; ++k) s.PermitStamp(k) = c.values[static_cast<std::size_t>(5 + k)];
            for (int n = 1; n <= 6; ++n) s.ReplyAddress(n) = c.values[static_cast<std::size_t>(9 + n)];
            s.ReturnAddressFlag() = s.PermitStampFlag() = s.ReplyAddressFlag() = "NO";
          },
      .saved = [](World& w) { w.files[workspace::kHeader] = HeaderFileOf(w.common); },
  });
}
