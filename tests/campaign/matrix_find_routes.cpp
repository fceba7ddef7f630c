// The fault matrix's routes through KVFIND: the write test, the listing of
// the file prompt, the load, the printer lines of a hard copy and of a
// postcard, and the save from the search menu after a deletion.
#include "common/recovery_tables.h"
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
  std::vector<int> codes = CodesNamed({&main});
  codes.push_back(UnnamedCode(codes));

  auto route = [&](std::string operation, std::string during, DeviceOp op, int after, std::string name,
                   KeyScript keys, std::function<Handler()> table, std::string tableName, At afterSuccess) {
    Route r;
    r.program = "KVFIND";
    r.operation = std::move(operation);
    r.during = std::move(during);
    r.fault = Fault{op, 0, after, 1, std::move(name)};
    r.keys = std::move(keys);
    r.capsLock = true;
    r.table = std::move(table);
    r.tableName = std::move(tableName);
    r.afterSuccess = afterSuccess;
    r.codes = codes;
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
      route("create", "the write test", DeviceOp::kCreate, 0, "ZYX", space, WriteTestHandler, "write-test handler",
            At::kFindFilePrompt),
      route("erase", "the write test", DeviceOp::kDelete, 0, "ZYX", space, WriteTestHandler, "write-test handler",
            At::kFindFilePrompt),
      route("list", "the listing of the file prompt", DeviceOp::kList, 0, "", space, MainHandler, "main handler",
            At::kFindFilePrompt),
      route("open", "loading LIST1", DeviceOp::kOpenRead, 0, "LIST1", load, MainHandler, "main handler",
            At::kFindSearchMenu),
      route("read", "loading LIST1, its count", DeviceOp::kRead, 0, "LIST1", load, MainHandler, "main handler",
            At::kFindSearchMenu),
      route("read", "loading LIST1, record 1", DeviceOp::kRead, 1, "LIST1", load, MainHandler, "main handler",
            At::kFindSearchMenu),
      route("read", "loading LIST1, the last field", DeviceOp::kRead, 30, "LIST1", load, MainHandler, "main handler",
            At::kFindSearchMenu),
      route("printer line", "a hard copy of record 1, its first line", DeviceOp::kPrint, 0, "", hardCopy,
            MainHandler, "main handler", At::kFindRecordScreen),
      route("printer line", "a hard copy of record 1, its last line", DeviceOp::kPrint, 9, "", hardCopy,
            MainHandler, "main handler", At::kFindRecordScreen),
      route("printer line", "the postcard of record 1, its first line", DeviceOp::kPrint, 0, "", postcard,
            MainHandler, "main handler", At::kFindRecordScreen),
      route("printer line", "the postcard of record 1, line 12", DeviceOp::kPrint, 11, "", postcard, MainHandler,
            "main handler", At::kFindRecordScreen),
      route("open", "saving LIST1", DeviceOp::kOpenWrite, 0, "LIST1", save, MainHandler, "main handler",
            At::kFindSearchMenu),
      route("write", "saving LIST1, its count", DeviceOp::kWrite, 0, "LIST1", save, MainHandler, "main handler",
            At::kFindSearchMenu),
      route("write", "saving LIST1, its last record", DeviceOp::kWrite, 3, "LIST1", save, MainHandler,
            "main handler", At::kFindSearchMenu),
      route("close", "saving LIST1", DeviceOp::kClose, 0, "LIST1", save, MainHandler, "main handler",
            At::kFindSearchMenu),
  };
  for (Route& r : routes) {
    // Once typed, the name stays the one the messages name.
    if (r.during.find("write test") == std::string::npos && r.during.find("listing") == std::string::npos)
      r.fileName = "LIST1";
    if (r.printer) r.fault.nameContains.clear();
    if (r.operation == "printer line") r.printer = true;
    if (r.during.rfind("saving", 0) == 0) {
      // A write abandoned comes back to the search menu with the changes
      // still in memory, to be saved again.
      r.resumeInstead = At::kFindSearchMenu;
      r.effect = Route::Effect::kWhenRetried;
      r.applyEffect = [](World& w) { w.files[workspace::kList] = ListWithoutSmith(); };
    }
  }
  return routes;
}
