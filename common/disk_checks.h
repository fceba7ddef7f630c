// The two disk checks before file work: the write test (a file created and
// deleted under its own handler) and the drive probe (an empty file that stays).
#pragma once

#include <string_view>

#include "recovery/recovery.h"
#include "platform/disk/disk.h"

inline constexpr std::string_view kWriteTestFile = "ZYX";
inline constexpr std::string_view kEntryProbeFile = "INTAL";      // KVENTRY, drive prefix only
inline constexpr std::string_view kMessageProbeFile = "INTAL.MSG";  // KVNOTES, data directory
inline constexpr std::string_view kHeaderProbeFile = "INTAL.RPL";   // KVHEAD, data directory

// Creates and deletes "ZYX" in the current directory of the data drive
// (`drivePrefix` "B:") under `writeTest`, then installs `main`. `main` is
// installed on every way out, so the "Q" of the dialog resumes at the
// program start with the main handler active again.
void WriteTest(Recovery& recovery, Disk& disk, std::string_view drivePrefix, const Handler& writeTest,
               const Handler& main);

// Creates (or empties) the probe file `fullName` and closes it. With `own`
// the probe runs under that handler and the one active before is installed
// again afterwards; without, the active handler takes its failures.
void DriveProbe(Recovery& recovery, Disk& disk, std::string_view fullName, int stepNumber,
                const Handler* own = nullptr);
