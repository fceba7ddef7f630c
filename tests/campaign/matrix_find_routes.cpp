// The fault matrix's routes through KVFIND: the write test, the listing of
// the file prompt, the load, the printer lines of a hard copy and of a
// postcard, and the save from the search menu after a deletion.
#include "recovery/recovery_tables.h"
#include "datafile/data_file.h"
#include "tests/campaign/fault_matrix.h"
#include "tests/campaign/file_rules.h"
#include "tests/campaign/reaction_plan.h"

namespace {

recovery_tables::FindPlaces FindPlaces() {
  return {.programStart = P(At::kFindStart), .startKeyWait = P(At::kFindStartKeyWait),
          .filePrompt = P(At::kFindFilePrompt)};
}
Handler MainHandler() { return recovery_tables::FindMain(FindPlaces()); }
// Once the list is held: a print or a save given up leads back to the search menu.
Handler ListHandler() { return recovery_tables::FindList(FindPlaces(), P(At::kFindSearchMenu)); }
Handler WriteTestHandler() { return recovery_tables::FindWriteTest(P(At::kFindStart)); }

// LIST1 once its first record is deleted: every field empty, in its place.
std::string ListWithoutSmith() {
  std::vector<AddressRecord> records = *DataFileRecords(WorkspaceList());
  records.front() = AddressRecord{};
  std::string out = CountLine(static_cast<int>(records.size()));
  for (const AddressRecord& r : records) out += RecordLine(r);
  return out;
}

}  // namespace

std::vector<Route> FindRoutes() {
  const Handler main = MainHandler();
  const Handler list = ListHandler();
  std::vector<int> codes = CodesNamed({&main, &list});
  codes.push_back(UnnamedCode(codes));

  auto route = [&](std::string operation, std::string during, DeviceOp op, int after, KeyScript keys,
                   std::function<Handler()> table, std::string tableName, At afterSuccess) {
    Route r = MakeRoute("KVFIND", std::move(operation), std::move(during), op, after,
                        op == DeviceOp::kPrint || op == DeviceOp::kList ? "" : "ZYX", std::move(keys), afterSuccess,
                        codes);
    r.capsLock = true;
    r.printer = op == DeviceOp::kPrint;
    r.table = std::move(table);
    r.tableName = std::move(tableName);
    // Once typed, the name stays the one the messages name.
    if (r.printer) r.fileName = "LIST1";
    return r;
  };
  KeyScript space, load, hardCopy, postcard, save;
  space.Type(" ");
  load.Type(" LIST1\r");
  hardCopy = load;
  hardCopy.Press(keys::kAlt2).Type("P");
  postcard = load;
  postcard.Press(keys::kAlt2).Type("L");
  // Record 1 deleted from memory through the correction options, then S
  // on the search menu writes the list.
  save = load;
  save.Press(keys::kAlt5).Type("11\rM0S");

  std::vector<Route> routes{
      route("create", "the write test", DeviceOp::kCreate, 0, space, WriteTestHandler, "write-test handler",
            At::kFindFilePrompt),
      route("erase", "the write test", DeviceOp::kDelete, 0, space, WriteTestHandler, "write-test handler",
            At::kFindFilePrompt),
      route("list", "the listing of the file prompt", DeviceOp::kList, 0, space, MainHandler, "main handler",
            At::kFindFilePrompt),
      // A hard copy is ten lines, a postcard 24.
      route("printer line", "a hard copy of record 1, its first line", DeviceOp::kPrint, 0, hardCopy, ListHandler,
            "list handler", At::kFindRecordScreen),
      route("printer line", "a hard copy of record 1, its last line", DeviceOp::kPrint, 9, hardCopy, ListHandler,
            "list handler", At::kFindRecordScreen),
      route("printer line", "the postcard of record 1, its first line", DeviceOp::kPrint, 0, postcard, ListHandler,
            "list handler", At::kFindRecordScreen),
      route("printer line", "the postcard of record 1, line 12", DeviceOp::kPrint, 11, postcard, ListHandler,
            "list handler", At::kFindRecordScreen),
  };
  const Route base = route("", "", DeviceOp::kOpenRead, 0, {}, MainHandler, "main handler", At::kFindStart);
  for (Route r : ListFileRoutes(base, load, At::kFindSearchMenu, save, At::kFindSearchMenu, 3)) {
    if (r.during.rfind("saving", 0) == 0) {
      // A write abandoned comes back to the search menu with the changes
      // still in memory, to be saved again.
      r.table = ListHandler;
      r.tableName = "list handler";
      r.effect = Route::Effect::kWhenRetried;
      r.applyEffect = [](World& w) { w.files[workspace::kList] = ListWithoutSmith(); };
    }
    routes.push_back(std::move(r));
  }
  return routes;
}
