// The checks install their handler for their own duration only; a guard puts
// the next one in place however the check ends, a resume included.
#include "common/disk_checks.h"

#include <string>

namespace {

// Nothing shows these numbers: the write-test handlers have no error line.
constexpr int kCreateStep = 1;
constexpr int kDeleteStep = 2;

class InstallOnExit {
 public:
  InstallOnExit(Recovery& recovery, const Handler* next) : recovery_(recovery), next_(next) {}
  ~InstallOnExit() { recovery_.Install(next_); }
  InstallOnExit(const InstallOnExit&) = delete;
  InstallOnExit& operator=(const InstallOnExit&) = delete;

 private:
  Recovery& recovery_;
  const Handler* next_;
};

}  // namespace

void WriteTest(Recovery& recovery, Disk& disk, std::string_view drivePrefix, const Handler& writeTest,
               const Handler& main) {
  const std::string name = std::string(drivePrefix) + std::string(kWriteTestFile);
  InstallOnExit reinstate(recovery, &main);
  recovery.Install(&writeTest);
  recovery.Step(kCreateStep, [&] { disk.CreateEmpty(name); });
  recovery.Step(kDeleteStep, [&] { disk.Delete(name); });
}

void DriveProbe(Recovery& recovery, Disk& disk, std::string_view fullName, int stepNumber, const Handler* own) {
  const std::string name(fullName);
  if (!own) {
    recovery.Step(stepNumber, [&] { disk.CreateEmpty(name); });
    return;
  }
  InstallOnExit reinstate(recovery, recovery.Active());
  recovery.Install(own);
  recovery.Step(stepNumber, [&] { disk.CreateEmpty(name); });
}
