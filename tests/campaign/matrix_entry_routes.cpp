// The fault matrix's routes through KVENTRY: the write test, the drive
// probe, the listing and the load of "add to an existing file", the same
// checks and the existence test of "create a new file", and the save.
#include "recovery/recovery_tables.h"
#include "datafile/data_file.h"
#include "tests/campaign/fault_matrix.h"
#include "tests/campaign/reaction_plan.h"

namespace {

Handler AddHandler() {
  return recovery_tables::EntryMain({.programStart = P(At::kEntryStart), .filePrompt = P(At::kEntryAddPrompt)});
}
Handler NewHandler() {
  return recovery_tables::EntryMain({.programStart = P(At::kEntryStart), .filePrompt = P(At::kEntryCreatePrompt)});
}
// The save's own: what gives the save up leads to the continuation options.
Handler SaveHandler() {
  return recovery_tables::EntrySave({.programStart = P(At::kEntryStart), .filePrompt = P(At::kEntryAddPrompt)},
                                    P(At::kEntryContinuation));
}
Handler WriteTestHandler() { return recovery_tables::EntryWriteTest(P(At::kEntryStart)); }

// LIST1 after the record NEWMAN is added to its three.
std::string ListWithNewman() {
  AddressRecord newman;
  newman.lastName = "NEWMAN";
  return CountLine(4) + WorkspaceList().substr(CountLine(3).size()) + RecordLine(newman);
}

}  // namespace

std::vector<Route> EntryRoutes() {
  const Handler main = AddHandler();
  std::vector<int> codes = CodesNamed({&main});
  codes.push_back(UnnamedCode(codes));

  auto route = [&](std::string operation, std::string during, DeviceOp op, int after, std::string name,
                   std::string typed, std::function<Handler()> table, std::string tableName, At afterSuccess) {
    KeyScript keys;
    keys.Type(typed);
    Route r = MakeRoute("KVENTRY", std::move(operation), std::move(during), op, after, std::move(name),
                        std::move(keys), afterSuccess, codes);
    r.capsLock = true;
    r.table = std::move(table);
    r.tableName = std::move(tableName);
    return r;
  };
  KeyScript load, save;
  load.Type("1LIST1\r");
  // NEWMAN typed into the last name, the other nine fields left empty,
  // confirmed with Y, then END ends entry and saves.
  save = load;
  save.Type("NEWMAN\r" + std::string(9, '\r') + "YEND\r");

  std::vector<Route> routes{
      route("create", "the write test of \"add to a file\"", DeviceOp::kCreate, 0, "ZYX", "1", WriteTestHandler,
            "write-test handler", At::kEntryAddPrompt),
      route("erase", "the write test of \"add to a file\"", DeviceOp::kDelete, 0, "ZYX", "1", WriteTestHandler,
            "write-test handler", At::kEntryAddPrompt),
      route("create", "the drive probe of \"add to a file\"", DeviceOp::kCreate, 0, "INTAL", "1", AddHandler,
            "main handler", At::kEntryAddPrompt),
      route("list", "the listing of \"add to a file\"", DeviceOp::kList, 0, "", "1", AddHandler, "main handler",
            At::kEntryAddPrompt),
      route("create", "the write test of \"create a file\"", DeviceOp::kCreate, 0, "ZYX", "2", WriteTestHandler,
            "write-test handler", At::kEntryCreatePrompt),
      route("list", "the listing of \"create a file\"", DeviceOp::kList, 0, "", "2", NewHandler, "main handler",
            At::kEntryCreatePrompt),
      route("open", "the existence test of NEWLIST", DeviceOp::kOpenRead, 0, "NEWLIST", "2NEWLIST\r", NewHandler,
            "main handler", At::kEntryNewForm),
  };
  const Route base = route("", "", DeviceOp::kOpenRead, 0, "", "", AddHandler, "main handler", At::kEntryStart);
  for (Route& r : ListFileRoutes(base, load, At::kEntryLoadedForm, save, At::kEntryContinuation, 4))
    routes.push_back(std::move(r));
  Route continuation = route("list", "the listing of the continuation options", DeviceOp::kList, 1, "", "",
                             AddHandler, "main handler", At::kEntryContinuation);
  continuation.keys = save;
  routes.push_back(continuation);

  for (Route& r : routes) {
    if (r.during.find("NEWLIST") != std::string::npos) r.fileName = "NEWLIST";
    // A load given up leaves nothing to add to: the start screen.
    if (r.during.rfind("loading", 0) == 0) r.afterSkip = At::kEntryStart;
    if (r.during.rfind("saving", 0) == 0) {
      // A save abandoned keeps its list at the continuation options, so
      // that it can be saved again on a disk put right.
      r.table = SaveHandler;
      r.tableName = "save handler";
      r.effect = Route::Effect::kWhenRetried;
    }
    if (r.during.find("continuation") != std::string::npos) {
      r.effect = Route::Effect::kAlready;
      r.fileName = "LIST1";
      // The list may still have to be saved: its options stay.
      r.table = SaveHandler;
      r.tableName = "save handler";
    }
    if (r.effect != Route::Effect::kNone)
      r.applyEffect = [](World& w) { w.files[workspace::kList] = ListWithNewman(); };
    // Only a missing file is "not there": the record form of a new list.
    if (r.during.find("existence") != std::string::npos) {
      r.ownCodes = {53};
      r.ownName = "the existence test: not there";
      r.ownTable = [] { return Handler{.entry = {}, .rows = {}, .other = reaction::React({}, reaction::Skip())}; };
    }
  }
  return routes;
}
