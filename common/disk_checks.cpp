// The checks install their handler for their own duration only; a guard puts
// the next one in place however the check ends, a resume included.
#include "common/disk_checks.h"

#include <optional>
#include <string>

#include "platform/disk/dos_path.h"
#include "platform/dos_error.h"

namespace {

// Nothing shows these numbers: the write-test handlers have no error line.
constexpr int kCreateStep = 1;
constexpr int kDeleteStep = 2;

// "ZYX" and its 99 stand-ins: more files of those names than that is no
// longer a user's list that happens to have the name.
constexpr int kWriteTestNames = 100;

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

std::string WriteTestName(std::string_view drivePrefix, int attempt) {
  std::string name = std::string(drivePrefix) + std::string(kWriteTestFile);
  if (attempt > 0) name += "." + std::to_string(attempt);
  return name;
}

std::optional<DosPath> Parsed(std::string_view fullName) {
  try {
    return ParseDosPath(fullName, DosPathKind::kFile);
  } catch (const DosError&) {
    return std::nullopt;
  }
}

}  // namespace

void WriteTest(Recovery& recovery, Disk& disk, std::string_view drivePrefix, const Handler& writeTest,
               const Handler& main) {
  std::string made;
  InstallOnExit reinstate(recovery, &main);
  recovery.Install(&writeTest);
  recovery.Step(kCreateStep, [&] {
    for (int attempt = 0; attempt < kWriteTestNames; ++attempt) {
      const std::string name = WriteTestName(drivePrefix, attempt);
      if (disk.CreateNew(name)) {
        made = name;
        return;
      }
    }
    throw DosError(dos::kFileAlreadyExists);
  });
  recovery.Step(kDeleteStep, [&] { disk.Delete(made); });
}

void DriveProbe(Recovery& recovery, Disk& disk, std::string_view fullName, int stepNumber, const Handler* own) {
  const std::string name(fullName);
  if (!own) {
    recovery.Step(stepNumber, [&] { disk.Probe(name); });
    return;
  }
  InstallOnExit reinstate(recovery, recovery.Active());
  recovery.Install(own);
  recovery.Step(stepNumber, [&] { disk.Probe(name); });
}

bool IsCheckFileName(std::string_view fullName, std::string_view dataAddress) {
  const auto path = Parsed(fullName);
  if (!path) return false;
  const std::string drive(dataAddress.substr(0, dataAddress.size() >= 2 && dataAddress[1] == ':' ? 2 : 0));
  const std::string directory(dataAddress);
  for (const std::string& kept :
       {drive + "\\" + std::string(kEntryProbeFile), drive + "\\" + std::string(kWriteTestFile),
        directory + std::string(kMessageProbeFile), directory + std::string(kHeaderProbeFile)}) {
    const auto keptPath = Parsed(kept);
    if (keptPath && keptPath->drive == path->drive && keptPath->parts == path->parts) return true;
  }
  return false;
}

void RefuseCheckFileName(std::string_view fullName, std::string_view dataAddress) {
  if (IsCheckFileName(fullName, dataAddress)) throw DosError(dos::kBadFileName);
}
