// Each program runs on a machine of its own, restored from the hand-over
// form the real launcher passes on (written and read back), so that a
// value a program could not hand over shows here as it would on exec.
#include "tests/campaign/random_keys.h"

#include <optional>

#include "platform/dos_error.h"
#include "platform/resident_state.h"
#include "platform/virtual/recording_launcher.h"
#include "tests/campaign/disk_journal.h"
#include "tests/campaign/file_rules.h"
#include "tests/campaign/random_backend.h"
#include "tests/campaign/suite_programs.h"
#include "tests/campaign/workspace.h"

namespace {

constexpr int kFailureCodes[] = {7,  9,  10, 13, 17, 24, 25, 27, 52, 53, 54, 57,
                                 58, 61, 62, 64, 67, 70, 71, 72, 74, 75, 76};
constexpr DeviceOp kOps[] = {DeviceOp::kCreate,  DeviceOp::kDelete, DeviceOp::kOpenRead, DeviceOp::kRead,
                             DeviceOp::kOpenWrite, DeviceOp::kWrite, DeviceOp::kClose,    DeviceOp::kMakeDir,
                             DeviceOp::kRemoveDir, DeviceOp::kList};

// A few failures, most of them met once and put right, now and then one
// that stays until the program ends.
const char* OpName(DeviceOp op) {
  switch (op) {
    case DeviceOp::kCreate: return "create";
    case DeviceOp::kDelete: return "erase";
    case DeviceOp::kOpenRead: return "open";
    case DeviceOp::kRead: return "read";
    case DeviceOp::kOpenWrite: return "open for writing";
    case DeviceOp::kWrite: return "write";
    case DeviceOp::kClose: return "close";
    case DeviceOp::kMakeDir: return "make";
    case DeviceOp::kRemoveDir: return "remove";
    case DeviceOp::kList: return "list";
    case DeviceOp::kPrint: return "printer line";
  }
  return "?";
}

int PlanFaults(Machine& m, std::mt19937& rng, double chance, std::string& told) {
  told.clear();
  if (std::uniform_real_distribution<double>(0, 1)(rng) >= chance) return 0;
  const int n = 1 + static_cast<int>(rng() % 3);
  for (int i = 0; i < n; ++i) {
    const int code = kFailureCodes[rng() % std::size(kFailureCodes)];
    const int after = static_cast<int>(rng() % 6);
    const int times = rng() % 10 == 0 ? 1'000'000 : 1 + static_cast<int>(rng() % 2);
    const Fault f{rng() % 6 == 0 ? DeviceOp::kPrint : kOps[rng() % std::size(kOps)], code,
                  f.op == DeviceOp::kPrint ? after * 20 : after, times, {}};
    (f.op == DeviceOp::kPrint ? m.printer.Faults() : m.disk.Faults()).Add(f);
    told += std::string(told.empty() ? "" : ", ") + OpName(f.op) + " fails with " + std::to_string(code) +
            " after " + std::to_string(f.after) + (times > 2 ? ", for good" : " x" + std::to_string(times));
  }
  return n;
}

// KVENTRY asks before it replaces a list, on the bottom line of a long
// listing: "DO YOU WISH TO OVERWRITE THE DISK FILE B:LIST1.. Y OR N..".
void WatchOverwriteQuestion(const Display& d, DiskJournal& journal) {
  static const std::string kAsk = "DO YOU WISH TO OVERWRITE THE DISK FILE ";
  for (int row = 1; row <= kScreenRows; ++row) {
    const std::string text = d.Text(row, 1, kScreenCols);
    const std::size_t at = text.find(kAsk);
    const std::size_t end = text.find(".. Y OR N");
    if (at == std::string::npos || end == std::string::npos || end < at) continue;
    std::string name = text.substr(at + kAsk.size(), end - at - kAsk.size());
    if (const std::size_t colon = name.find(':'); colon != std::string::npos) name = name.substr(colon + 1);
    for (char& c : name)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    journal.overwriteOffered.insert(name);
  }
}

// The menu items and the programs they hand over to.
constexpr const char* kItemPrograms[] = {"KVNOTES", "KVHEAD", "KVSIDE1", "KVSIDE2", "KVENTRY", "KVFIND"};

// A user back at the menu mostly knows where to go next: to the program
// that has had the fewest keys (the bar to its item and Enter, for the
// print programs a print type too), or, when that is KVMENU itself, into
// one of its own screens. The rest of the time the keys are drawn.
void ChooseNext(RandomKeyBackend& backend, std::mt19937& rng, const RandomKeysResult& result,
                const std::set<std::string>& missing) {
  if (rng() % 10 < 4) return;
  auto keysOf = [&](const std::string& name) {
    const auto it = result.programs.find(name);
    return it == result.programs.end() ? std::uint64_t{0} : it->second.keys;
  };
  int item = 3 + static_cast<int>(rng() % 2);  // a print program, one time in four
  if (rng() % 4 != 0) {
    std::uint64_t fewest = keysOf("KVMENU");
    item = 0;
    for (int i : {1, 2, 5, 6}) {
      const std::string name = kItemPrograms[i - 1];
      if (missing.count(name) || keysOf(name) >= fewest) continue;
      fewest = keysOf(name);
      item = i;
    }
  }
  if (item == 0) {
    static const Key kOwnScreens[] = {keys::kAltP, keys::kAltP, keys::kAltF, keys::kAltD};
    backend.TypeAhead({kOwnScreens[rng() % std::size(kOwnScreens)]});
    return;
  }
  std::vector<Key> keys(static_cast<std::size_t>(item - 1), keys::kDown);
  keys.push_back(keys::kEnter);
  if (item == 3 || item == 4) keys.push_back(Key::Char(rng() % 2 ? '1' : '2'));
  backend.TypeAhead(keys);
}

// A user who knows the workspace types a name it holds, now and then, as
// a file prompt comes up: the loads, the saves and the work on a loaded
// list behind the prompts then get their share of the keys.
class NameTyper {
 public:
  void Look(const std::string& program, const Display& d, RandomKeyBackend& backend, std::mt19937& rng) {
    const char* const* names = Names(program, d);
    const bool prompt = names != nullptr;
    if (prompt && !promptShown_ && rng() % 2 == 0) {
      int n = 0;
      while (names[n]) ++n;
      std::vector<Key> keys;
      for (char c : std::string(names[rng() % static_cast<unsigned>(n)]) + "\r")
        keys.push_back(Key::Char(static_cast<std::uint8_t>(c)));
      backend.TypeAhead(keys);
    }
    promptShown_ = prompt;
  }

 private:
  static bool Has(const Display& d, int row, const char* text) { return d.Text(row, 1, 80).find(text) != std::string::npos; }
  static const char* const* Names(const std::string& program, const Display& d) {
    static const char* const kLists[] = {"LIST1", "LIST1", "NEW1", "CARDS.MSG", nullptr};
    static const char* const kMessages[] = {"CARDS", "CARDS", "KEEP", nullptr};
    static const char* const kHeaders[] = {"OFFICE", "OFFICE", "KEEP", nullptr};
    const int row = d.Row();
    if (program == "KVENTRY" && (Has(d, row, "ENTER THE FILE NAME AND EXTENSION") || Has(d, row, "NEW DATA FILE ??")))
      return kLists;
    if (program == "KVFIND" && Has(d, row, "OF THE FILE TO BE PRINTED")) return kLists;
    if ((program == "KVSIDE1" || program == "KVSIDE2") && row == 19 && d.Col() == 26) return kLists;
    if (program == "KVNOTES" && row == 21 && d.Col() == 58) return kMessages;
    if (program == "KVHEAD" && row == 21 && d.Col() == 58) return kHeaders;
    return nullptr;
  }

  bool promptShown_ = false;
};

std::string Finding(const RandomKeysSetup& setup, const std::string& program, const std::string& what,
                    const RandomKeyBackend& backend, const Machine* m, const std::string& faults = {}) {
  std::string out = "seed " + std::to_string(setup.seed) + ", key " + std::to_string(backend.KeysDriven()) + ", " +
                    program + ": " + what + "\n  last keys: " + backend.RecentKeys();
  if (!faults.empty()) out += "\n  planned: " + faults;
  if (m) out += "\n" + m->display.Dump();
  return out;
}

}  // namespace

RandomKeysResult DriveRandomKeys(const RandomKeysSetup& setup) {
  RandomKeysResult result;
  ScratchHome home("keys" + std::to_string(setup.seed));
  PrepareWorkspace(home.Path());
  RandomKeyBackend backend(setup.seed, setup.keys);
  std::mt19937 faultRng(setup.seed * 7919u + 1);
  RecordingLauncher launcher;
  launcher.missing = MissingPrograms();

  std::optional<ResidentState> resident;
  std::string program = "KVMENU";
  result.uses = 1;
  for (;;) {
    const ProgramRun* run = SuiteProgram(program);
    if (!run) {
      result.findings.push_back(Finding(setup, program, "a hand-over names no program", backend, nullptr));
      break;
    }
    Machine machine(backend, home.Path());
    if (resident) machine.Restore(*resident);
    std::string planned;
    result.faultsPlanned += PlanFaults(machine, faultRng, setup.faultChance, planned);
    if (program == "KVMENU") ChooseNext(backend, faultRng, result, launcher.missing);
    const Snapshot before = TakeSnapshot(home.Path());
    DiskJournal journal(machine, program);
    machine.printer.Faults().Watch([&](DeviceOp, const std::string&, int failsWith) {
      result.faultsMet += failsWith != 0 ? 1 : 0;
    });
    NameTyper names;
    backend.onPresent = [&](const Display& d) {
      if (program == "KVENTRY") WatchOverwriteQuestion(d, journal);
      names.Look(program, d, backend, faultRng);
    };
    launcher.handOvers.clear();
    const std::uint64_t keysBefore = backend.KeysDriven();
    ProgramEnd end;
    bool spent = false;
    std::optional<std::string> broke;
    try {
      end = DriveProgram(program, *run, machine, launcher);
    } catch (const KeysSpent&) {
      spent = true;
    } catch (const Stuck& s) {
      broke = s.what;
    } catch (const std::exception& e) {
      broke = std::string("let a failure out: ") + e.what();
    }
    backend.onPresent = nullptr;
    ProgramTally& tally = result.programs[program];
    tally.keys += backend.KeysDriven() - keysBefore;
    ++tally.runs;
    for (const auto& [path, touch] : journal.Touches()) tally.saves += touch.replaced ? 1 : 0;
    result.faultsMet += journal.FailuresMet();

    for (const std::string& f : ChangeFaults(before, TakeSnapshot(home.Path()), journal))
      result.findings.push_back(Finding(setup, program, f, backend, nullptr, planned));
    std::error_code ec;
    std::filesystem::remove(home.Path() / "LPT1.PRN", ec);
    if (broke) {
      result.findings.push_back(Finding(setup, program, *broke, backend, &machine, planned));
      break;
    }
    if (spent) break;
    if (end.exitCode != 0) {
      result.findings.push_back(Finding(setup, program, "ended with: " + end.message, backend, &machine));
      break;
    }

    const bool handedOver = !launcher.handOvers.empty() && !launcher.missing.count(launcher.handOvers.back().program);
    if (!handedOver) {
      // KVMENU left to the shell: the next use of the suite starts afresh.
      if (program != "KVMENU")
        result.findings.push_back(Finding(setup, program, "ended without a hand-over", backend, &machine));
      resident.reset();
      program = "KVMENU";
      ++result.uses;
      continue;
    }
    const HandOverRecord& next = launcher.handOvers.back();
    for (const std::string& f : CommonStateFaults(next.state.common))
      result.findings.push_back(Finding(setup, program, "handed over " + f, backend, &machine));
    try {
      resident = ParseResident(SerializeResident(next.state));
    } catch (const std::exception& e) {
      result.findings.push_back(Finding(setup, program, std::string("a state no exec could pass on: ") + e.what(),
                                        backend, &machine));
      break;
    }
    program = next.program;
    ++result.handOvers;
  }
  result.keys = backend.KeysDriven();
  return result;
}
