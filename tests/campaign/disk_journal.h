// Which files a program's disk operations touched, and what each save was
// about to put in its file, so that a change found after the program ran
// can be told from one only a save or a probe of that program could make.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "tests/campaign/workspace.h"

class DiskJournal {
 public:
  struct Touch {
    bool created = false;   // a probe: created or emptied
    bool replaced = false;  // a save's close, about to put its file in place
    bool deleted = false;
    bool madeFolder = false;
    bool removedFolder = false;
    // What the last save of the file wrote, where the program's state says
    // it (a message or header file, CONFIG.DRV); else only the format is known.
    std::optional<std::string> expected;
  };

  // Watches `machine`'s disk while the journal lives; `program` names
  // whose saves these are.
  DiskJournal(Machine& machine, std::string program);
  ~DiskJournal();
  DiskJournal(const DiskJournal&) = delete;
  DiskJournal& operator=(const DiskJournal&) = delete;

  const std::string& Program() const { return program_; }
  // Planned disk failures the program met.
  int FailuresMet() const { return failuresMet_; }
  // By the path below the home folder, as a Snapshot names it.
  const std::map<std::string, Touch>& Touches() const { return touches_; }
  // Data files KVENTRY asked whether to overwrite (upper-case names), and
  // those the disk said were missing: only these may lose their records to
  // a save.
  std::set<std::string> overwriteOffered;

 private:
  void Note(DeviceOp op, const std::string& upperName);

  Machine& machine_;
  std::string program_;
  std::map<std::string, Touch> touches_;
  int failuresMet_ = 0;
};

// What changed between `before` and `after` that no operation in the
// journal accounts for, or that holds what the program could not have
// written: one text a fault.
std::vector<std::string> ChangeFaults(const Snapshot& before, const Snapshot& after, const DiskJournal& journal);
