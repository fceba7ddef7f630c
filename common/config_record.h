// CONFIG.DRV, the one-line record of the default data drive and path, kept
// in the folder the suite is started from.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/disk/disk.h"

inline constexpr const char* kConfigFile = "CONFIG.DRV";
// The longest CONFIG.DRV read: a drive letter and a DOS path (at most 63
// characters) with their quotes, the comma, blanks another tool may add
// and the line end all fit; a longer file is not a configuration record.
inline constexpr std::size_t kMaxConfigBytes = 128;

struct ConfigValues {
  bool hasDrive = false;
  std::string drive;
  bool hasPath = false;
  std::string path;
};

// Splits the record's line the way it is read: at the first comma outside
// double quotes; a quoted value loses its quotes, an unquoted one its
// leading blanks.
ConfigValues ParseConfigLine(std::string_view line);

// What a reading of CONFIG.DRV found.
enum class ConfigRead {
  kRead,        // the record was read (its values may still be missing)
  kMissing,     // there is no CONFIG.DRV: a first use, nothing to tell
  kUnreadable,  // there is one, but it is a link, a folder, not readable or too long
};

// Sets the drive and path from CONFIG.DRV. The path is emptied first; a
// missing file or value is no failure: a drive not found leaves `drive` as
// it was and a path not found leaves `path` empty. A file longer than
// kMaxConfigBytes is unreadable, and a drive value of more than one
// character is no drive letter: neither is found. An unreadable file is
// read as a missing one, and said so, so that the user can be told.
ConfigRead ReadConfigRecord(Disk& disk, std::string& drive, std::string& path);

// Creates or replaces CONFIG.DRV with "drive","path" CR LF. Failures travel
// on as DosError.
void WriteConfigRecord(Disk& disk, const std::string& drive, const std::string& path);
