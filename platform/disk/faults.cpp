// Counting happens per planned fault, so two plans on one operation keep
// their own counts.
#include "platform/disk/faults.h"

#include "platform/dos_error.h"

void FaultPlan::Check(DeviceOp op, const std::string& upperName) {
  for (auto& f : faults_) {
    if (f.op != op || f.times <= 0) continue;
    if (!f.nameContains.empty() && upperName.find(f.nameContains) == std::string::npos) continue;
    if (f.after > 0) {
      --f.after;
      continue;
    }
    --f.times;
    if (watcher_) watcher_(op, upperName, f.code);
    throw DosError(f.code);
  }
  if (watcher_) watcher_(op, upperName, 0);
}
