// The fault matrix's routes through the print programs KVSIDE1 and KVSIDE2:
// the listing of their file prompt, the open and the reads of the data
// file, and the printer lines of a run of cards.
#include "recovery/recovery_tables.h"
#include "tests/campaign/fault_matrix.h"
#include "tests/campaign/reaction_plan.h"

namespace {

// A card is 24 printer lines, the four inches of a postcard.
constexpr int kCardLines = 24;

Handler SideHandler() {
  return recovery_tables::SideMain(
      {.filePrompt = P(At::kSideFilePrompt), .stopped = P(At::kSideStopped), .leave = P(At::kSideLeave)});
}

}  // namespace

std::vector<Route> SideRoutes() {
  const Handler main = SideHandler();
  std::vector<int> codes = CodesNamed({&main});
  codes.push_back(UnnamedCode(codes));

  std::vector<Route> routes;
  for (const std::string program : {"KVSIDE1", "KVSIDE2"}) {
    // KVSIDE1 counts its cards from the file with F; KVSIDE2 asks for the
    // file at once.
    const std::string toPrompt = program == "KVSIDE1" ? "F\r" : "";
    auto route = [&](std::string operation, std::string during, DeviceOp op, int after, std::string keys,
                     At afterSuccess) {
      KeyScript typed;
      typed.Type(toPrompt + keys);
      Route r = MakeRoute(program, std::move(operation), std::move(during), op, after,
                          op == DeviceOp::kOpenRead || op == DeviceOp::kRead ? "LIST1" : "", std::move(typed),
                          afterSuccess, codes);
      r.printer = op == DeviceOp::kPrint;
      r.table = SideHandler;
      r.tableName = "main handler";
      r.fileName = op == DeviceOp::kList ? "" : "LIST1";
      return r;
    };
    // Two live records in LIST1: two cards, 24 lines each.
    routes.push_back(route("list", "the listing of the file prompt", DeviceOp::kList, 0, "", At::kSideFilePrompt));
    routes.push_back(route("open", "reading LIST1", DeviceOp::kOpenRead, 0, "LIST1\r", At::kSideReady));
    routes.push_back(route("read", "reading LIST1, its count", DeviceOp::kRead, 0, "LIST1\r", At::kSideReady));
    routes.push_back(route("read", "reading LIST1, the last field", DeviceOp::kRead, 30, "LIST1\r", At::kSideReady));
    routes.push_back(
        route("printer line", "card 1, its first line", DeviceOp::kPrint, 0, "LIST1\r\r", At::kSideDone));
    Route last = route("printer line", "card 2, its last line", DeviceOp::kPrint, 2 * kCardLines - 1, "LIST1\r\r",
                       At::kSideDone);
    last.keys.NothingTyped();  // no Esc between the cards
    routes.push_back(last);
  }
  return routes;
}
