// Temporary files of saves: hidden names beside the target, each locked by
// the save that owns it, so that one left by a killed save can be told apart.
#pragma once

#include <string>
#include <string_view>

#include "platform/disk/host_dir.h"

struct OwnedTemp {
  HostFd fd;  // open for writing; holds the lock while it is open
  std::string name;
};

// True for the names temporaries get; no DOS name has this form, so no
// lookup or listing ever shows one.
bool IsTemporaryName(std::string_view hostName);

// A new temporary in `folder`, locked by the returned descriptor. Throws
// DosError when the folder takes no new file.
OwnedTemp CreateOwnedTemporary(const HostDir& folder);

// Removes the temporaries in `folder` that no open save holds (their save
// was killed or crashed). Never fails: what cannot be removed stays.
// Returns how many were removed.
int RemoveAbandonedTemporaries(const HostDir& folder);
