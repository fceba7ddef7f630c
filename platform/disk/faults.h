// Failures a test asks the disk or the printer to produce: the chosen
// operation fails with the chosen code, after a number of successes.
#pragma once

#include <functional>
#include <string>
#include <vector>

enum class DeviceOp {
  kCreate,     // create or empty a file
  kDelete,
  kOpenRead,
  kRead,       // one line or field read from an open file
  kOpenWrite,
  kWrite,      // one Write call on an open file
  kClose,      // closing a written file (flush and rename)
  kMakeDir,
  kRemoveDir,
  kList,
  kPrint,      // bytes sent to the printer
};

struct Fault {
  DeviceOp op;
  int code;
  int after = 0;   // operations of this kind that succeed first
  int times = 1;   // failures in a row before the operation works again
  std::string nameContains;  // only names holding this text (upper case); empty: any
};

class FaultPlan {
 public:
  void Add(Fault f) { faults_.push_back(f); }
  void Clear() { faults_.clear(); }
  // Throws DosError when a planned fault is due for this operation.
  void Check(DeviceOp op, const std::string& upperName = {});

  // Told of every operation before it touches the host, with the code of
  // the planned fault that fails it (0 when it goes ahead): a test follows
  // what the disk was asked to do, knows which files a save was about to
  // replace, and sees the moment its failure was met.
  using Watcher = std::function<void(DeviceOp, const std::string& upperName, int failsWith)>;
  void Watch(Watcher watcher) { watcher_ = std::move(watcher); }

 private:
  std::vector<Fault> faults_;
  Watcher watcher_;
};
