// The fault matrix's routes through KVMENU: make and erase under the
// directory failure handling, and the steps that handle their failures
// themselves: the drive probe, both listings, reading and storing CONFIG.DRV.
#include "recovery/recovery_tables.h"
#include "tests/campaign/fault_matrix.h"
#include "tests/campaign/reaction_plan.h"

namespace {

using namespace reaction;

Handler DirectoryHandler() { return recovery_tables::MenuDirectory({.directoryScreen = P(At::kMenuDirectory)}); }

// The drive problem panel with the drive and directory, held until Enter.
Handler DriveProblem(Text path) {
  return {.entry = {},
          .rows = {},
          .other = React({Command("~X:S=004,(9,1),(21,51),(11,15)/"), Say(14, 32, std::move(path))},
                         AskKey({{"\r", {}, Resume(P(At::kMenuDriveQuestion))}}))};
}

Handler Quietly() { return {.entry = {}, .rows = {}, .other = React({}, Skip())}; }

Handler ListingFailure() { return {.entry = {}, .rows = {}, .other = React({ErrorLine(3, 1, " IN LINE")}, Skip())}; }

Handler NotStored() {
  const std::string notice = " CONFIG.DRV COULD NOT BE WRITTEN - THE DEFAULT IS NOT STORED ";
  return {.entry = {},
          .rows = {},
          .other = React({Say(25, static_cast<int>(40 - notice.size() / 2 + 1), notice)}, Skip())};
}

}  // namespace

std::vector<Route> MenuRoutes() {
  const Handler directory = DirectoryHandler();
  std::vector<int> codes = CodesNamed({&directory});
  codes.push_back(UnnamedCode(codes));

  auto route = [&](std::string operation, std::string during, DeviceOp op, int after, std::string name,
                   KeyScript keys, At afterSuccess) {
    return MakeRoute("KVMENU", std::move(operation), std::move(during), op, after, std::move(name), std::move(keys),
                     afterSuccess, codes);
  };
  auto own = [](Route r, std::function<Handler()> table, std::string name) {
    r.ownTable = std::move(table);
    r.ownName = std::move(name);
    return r;
  };
  auto directoryTools = [](int item) {
    KeyScript k;
    return k.Press(keys::kAltP).Press(keys::kRight, item - 1).Enter();
  };
  // The change to ARCHIVE, then the way back answered Y.
  KeyScript store = directoryTools(3);
  store.Type("ARCHIVE\r").Press(keys::kLeft).Enter().Type("y");
  const auto archive = [](VirtualMachine& vm) { std::filesystem::create_directories(vm.home() / "B" / "ARCHIVE"); };
  const auto firstStart = [](VirtualMachine& vm) {
    vm.machine.common[0].clear();
    vm.machine.common[1].clear();
    vm.machine.common[14].clear();
  };

  Route make = route("make", "making B:\\ARCHIVE", DeviceOp::kMakeDir, 0, "", directoryTools(1).Type("ARCHIVE\r"),
                     At::kMenuDirectory);
  make.table = DirectoryHandler;
  make.tableName = "directory failure handling";
  make.effect = Route::Effect::kWhenRetried;
  make.applyEffect = [](World& w) { w.files["B/ARCHIVE"] = kFolder; };

  Route erase = route("erase", "erasing B:\\OLD", DeviceOp::kRemoveDir, 0, "", directoryTools(2).Type("OLD\r"),
                      At::kMenuDirectory);
  erase.table = DirectoryHandler;
  erase.tableName = "directory failure handling";
  erase.setUp = [](VirtualMachine& vm) { std::filesystem::create_directories(vm.home() / "B" / "OLD"); };
  erase.effect = Route::Effect::kWhenRetried;
  erase.applyEffect = [](World& w) { w.files.erase("B/OLD"); };

  KeyScript none, altP, altF, altD;
  altP.Press(keys::kAltP);
  altF.Press(keys::kAltF);
  altD.Press(keys::kAltD);
  KeyScript driveEnter = altD, driveB = altD;
  driveEnter.Enter();
  driveB.Type("B");

  std::vector<Route> routes{
      make,
      erase,
      own(route("create", "the drive probe at a return", DeviceOp::kCreate, 0, "INTAL", none, At::kMenuMain),
          [] { return DriveProblem("B:\\MAIL\\"); }, "drive problem panel"),
      own(route("create", "the drive probe of drive B chosen", DeviceOp::kCreate, 1, "INTAL", driveB,
                At::kMenuDirectory),
          [] { return DriveProblem("B:\\"); }, "drive problem panel"),
      own(route("open", "reading CONFIG.DRV at the drive question", DeviceOp::kOpenRead, 0, "CONFIG", driveEnter,
                At::kMenuMain),
          [] { return DriveProblem("\\"); }, "no drive: drive problem panel"),
      own(route("list", "the listing of the directory screen", DeviceOp::kList, 0, "", altP, At::kMenuDirectory),
          ListingFailure, "error line in the listing"),
      own(route("list", "the listing of the data files (Alt+F)", DeviceOp::kList, 0, "", altF, At::kMenuFileListing),
          ListingFailure, "error line in the listing"),
      own(route("open", "storing the default in CONFIG.DRV", DeviceOp::kOpenWrite, 0, "CONFIG", store, At::kMenuMain),
          NotStored, "notice on the menu"),
      own(route("write", "storing the default in CONFIG.DRV", DeviceOp::kWrite, 0, "CONFIG", store, At::kMenuMain),
          NotStored, "notice on the menu"),
      own(route("close", "storing the default in CONFIG.DRV", DeviceOp::kClose, 0, "CONFIG", store, At::kMenuMain),
          NotStored, "notice on the menu"),
      own(route("open", "reading back the default stored", DeviceOp::kOpenRead, 0, "CONFIG", store, At::kMenuMain),
          Quietly, "taken as no record"),
  };
  for (Route& r : routes) {
    if (r.during.find("CONFIG") != std::string::npos || r.during.find("default") != std::string::npos) {
      r.setUp = archive;
      r.effect = r.during.find("reading back") != std::string::npos ? Route::Effect::kAlready
                                                                     : Route::Effect::kWhenRetried;
      r.applyEffect = [](World& w) { w.files[workspace::kConfig] = "\"B\",\"ARCHIVE\"\r\n"; };
    }
    if (r.during.find("at the drive question") != std::string::npos) {
      r.setUp = nullptr;
      r.effect = Route::Effect::kNone;
    }
  }
  // The first start reads CONFIG.DRV: unreadable, it is no record, and the
  // drive question asks.
  for (auto [op, what] : {std::pair{DeviceOp::kOpenRead, "open"}, std::pair{DeviceOp::kRead, "read"}}) {
    Route r = own(route(what, "reading CONFIG.DRV at the first start", op, 0, "CONFIG", none, At::kMenuMain), Quietly,
                  "taken as no record");
    r.setUp = firstStart;
    r.afterSkip = At::kMenuDriveQuestion;
    routes.push_back(r);
  }
  return routes;
}
