// A change is accounted for by the kind of operation and by the program:
// probes create empty files of their fixed names, only the editors and the
// list programs save, and each save holds what that program writes.
#include "tests/campaign/disk_journal.h"

#include <algorithm>

#include "platform/dos_error.h"
#include "tests/campaign/file_rules.h"

namespace fs = std::filesystem;

namespace {

// In upper case, because names are compared after FileNameOf has raised them.
const std::set<std::string> kProbeNames{"INTAL", "INTAL.MSG", "INTAL.RPL", "ZYX"};

bool Saves(const std::string& program) {
  return program == "KVMENU" || program == "KVENTRY" || program == "KVFIND" || program == "KVNOTES" ||
         program == "KVHEAD";
}

bool Probes(const std::string& program) { return Saves(program); }

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

// Reduces a path to the form both `kProbeNames` and `overwriteOffered` are searched by:
// "b/mail/list1" gives "LIST1".
std::string FileNameOf(const std::string& path) { return Upper(fs::path(path).filename().string()); }

// KVENTRY only adds to a list it loaded; a list it did not offer to
// overwrite keeps every record it had, in place.
void CheckRecordsKept(std::vector<std::string>& faults, const std::string& path, const std::string& before,
                      const std::string& after, const DiskJournal& journal) {
  // The exemption goes by file name alone, so it covers that name in whatever folder it lies.
  if (journal.overwriteOffered.count(FileNameOf(path))) return;
  const auto old = DataFileRecords(before);
  const auto now = DataFileRecords(after);
  // Without records on both sides there is nothing to compare; CheckSaved has already held the new
  // bytes against the format.
  if (!old || !now) return;
  // The size is tested first because std::equal reads as many records from `now` as `old` has.
  // Three records growing to four pass if the first three are equal; three shrinking to two are a
  // fault.
  if (now->size() < old->size() || !std::equal(old->begin(), old->end(), now->begin()))
    faults.push_back(path + ": a save by " + journal.Program() + " lost or changed records it had loaded (" +
                     std::to_string(old->size()) + " before, " + std::to_string(now->size()) + " after)");
}

// KVFIND corrects records and deletes them by emptying them in place: the
// list it writes back has as many records as the one it loaded.
void CheckCountKept(std::vector<std::string>& faults, const std::string& path, const std::string& before,
                    const std::string& after) {
  const auto old = DataFileRecords(before);
  const auto now = DataFileRecords(after);
  if (old && now && old->size() != now->size())
    faults.push_back(path + ": KVFIND wrote " + std::to_string(now->size()) + " records where there were " +
                     std::to_string(old->size()));
}

// Judges one saved file by what its program may write. The format checks need only the new bytes;
// the record checks also need the old ones and are skipped for a file that did not exist before.
void CheckSaved(std::vector<std::string>& faults, const std::string& path, const std::optional<std::string>& before,
                const std::string& after, const DiskJournal::Touch& t, const DiskJournal& journal) {
  const std::string& program = journal.Program();
  auto add = [&](const std::vector<std::string>& found) {
    for (const auto& f : found) faults.push_back(path + ": " + f);
  };
  if (program == "KVMENU" && path != workspace::kConfig) {
    faults.push_back(path + ": KVMENU saved a file other than CONFIG.DRV");
  } else if (program == "KVNOTES") {
    add(MessageFileFaults(after));
  } else if (program == "KVHEAD") {
    add(HeaderFileFaults(after));
  } else if (program == "KVENTRY" || program == "KVFIND") {
    add(DataFileFaults(after));
    if (program == "KVENTRY" && before) CheckRecordsKept(faults, path, *before, after, journal);
    if (program == "KVFIND" && before) CheckCountKept(faults, path, *before, after);
  }
  // Note sets `expected` for KVNOTES, KVHEAD and KVMENU only; the saves of KVENTRY and KVFIND are
  // judged by format and records alone.
  if (t.expected && after != *t.expected)
    faults.push_back(path + ": holds what no save of " + program + " wrote");
}

}  // namespace

// The callback holds `this`, so the journal must stay where it is while it watches: copying is
// deleted, and the destructor takes the callback off the disk.
DiskJournal::DiskJournal(Machine& machine, std::string program) : machine_(machine), program_(std::move(program)) {
  machine_.disk.Faults().Watch([this](DeviceOp op, const std::string& name, int failsWith) {
    // A list the disk called missing is one the program may create afresh.
    if (op == DeviceOp::kOpenRead && failsWith == 53)
      overwriteOffered.insert(FileNameOf(name.substr(name.find_last_of("\\:") + 1)));
    // Only operations that succeed are noted. A failed one leaves no touch behind, so it cannot
    // account for a change found later.
    if (failsWith == 0)
      Note(op, name);
    else
      ++failuresMet_;
  });
}

DiskJournal::~DiskJournal() { machine_.disk.Faults().Watch(nullptr); }

// Opens, reads and writes are passed over: a save counts from its close, when `replaced` is set.
void DiskJournal::Note(DeviceOp op, const std::string& upperName) {
  if (op != DeviceOp::kCreate && op != DeviceOp::kClose && op != DeviceOp::kDelete && op != DeviceOp::kMakeDir &&
      op != DeviceOp::kRemoveDir)
    return;
  std::string path;
  try {
    // The key must be spelled as the snapshots spell it, relative to the home folder with forward
    // slashes, or ChangeFaults would not find the touch.
    path = machine_.disk.HostPath(upperName).lexically_relative(machine_.disk.Home()).generic_string();
  } catch (const DosError&) {
    return;  // a name the disk refuses: the operation fails unchanged
  }
  // The first touch of a path makes its entry; later ones add to it, and no flag is ever cleared.
  Touch& t = touches_[path];
  switch (op) {
    case DeviceOp::kCreate:
      t.created = true;
      break;
    case DeviceOp::kClose:
      t.replaced = true;
      // The text is taken from the common state at the moment of the close, so later changes to
      // the state do not alter what this save should have written. A further save of the same file
      // replaces it.
      if (program_ == "KVNOTES") t.expected = MessageFileOf(machine_.common);
      else if (program_ == "KVHEAD") t.expected = HeaderFileOf(machine_.common);
      else if (program_ == "KVMENU") t.expected = ConfigRecordOf(machine_.common);
      break;
    case DeviceOp::kDelete:
      t.deleted = true;
      break;
    case DeviceOp::kMakeDir:
      t.madeFolder = true;
      break;
    default:
      t.removedFolder = true;
      break;
  }
}

// Walks the paths of both snapshots, so files that appeared and files that vanished are seen as
// well as those that changed. Each difference must then be explained by a touch of the same path.
std::vector<std::string> ChangeFaults(const Snapshot& before, const Snapshot& after, const DiskJournal& journal) {
  std::set<std::string> paths;
  for (const auto& [p, bytes] : before) paths.insert(p);
  for (const auto& [p, bytes] : after) paths.insert(p);
  const std::string& program = journal.Program();
  std::vector<std::string> faults;
  for (const std::string& p : paths) {
    const auto b = before.find(p);
    const auto a = after.find(p);
    const std::optional<std::string> old = b == before.end() ? std::nullopt : std::optional(b->second);
    const std::optional<std::string> now = a == after.end() ? std::nullopt : std::optional(a->second);
    // Compares presence and bytes at once: a file rewritten with the same content needs no
    // explanation.
    if (old == now) continue;
    const auto t = journal.Touches().find(p);
    if (t == journal.Touches().end()) {
      faults.push_back(p + ": changed by " + program + " without any save, probe or directory tool");
      continue;
    }
    const DiskJournal::Touch& touch = t->second;
    if (!now) {
      // Being deleted explains a missing file for any program, but a removed folder is accepted
      // from KVMENU alone, which the next check enforces.
      if (!touch.deleted && !touch.removedFolder) faults.push_back(p + ": vanished in " + program);
      if (touch.removedFolder && program != "KVMENU") faults.push_back(p + ": a folder removed by " + program);
      continue;
    }
    // A snapshot gives a folder the content `kFolder`. Testing the old side too catches a path
    // that turned from a folder into a file.
    if (*now == kFolder || (old && *old == kFolder)) {
      if (!touch.madeFolder || program != "KVMENU") faults.push_back(p + ": a folder made by " + program);
      continue;
    }
    // Tested before the probe rule, so a path both created and saved is judged as a save and may
    // hold bytes.
    if (touch.replaced) {
      if (!Saves(program)) faults.push_back(p + ": saved by " + program + ", which saves nothing");
      else CheckSaved(faults, p, old, *now, touch, journal);
      continue;
    }
    // A probe is excused only when all four agree: the file was created, the program probes, the
    // name is a probe's, and the file was left empty.
    if (touch.created && Probes(program) && kProbeNames.count(FileNameOf(p)) && now->empty()) continue;
    faults.push_back(p + ": changed by " + program + " other than by a save or a probe");
  }
  return faults;
}
