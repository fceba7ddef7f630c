// A temporary is owned while an exclusive flock on it is held; the kernel
// drops the lock when its owner dies however it dies, so a lock that can
// be taken means nobody will ever rename that file into place.
#include "platform/disk/temp_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "platform/dos_error.h"
#include "platform/disk/host_error.h"

namespace {

constexpr std::string_view kPrefix = ".kvtmp-";

std::string NewName() {
  static std::mt19937_64 random{std::random_device{}()};
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name(kPrefix);
  for (int i = 0; i < 12; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
  return name;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// True when `name` in `folder` is still the file open as `fd`.
bool StillNamed(const HostDir& folder, const std::string& name, int fd) {
  struct stat open;
  if (::fstat(fd, &open) != 0) return false;
  try {
    const auto named = folder.StatAt(name);
    return named && SameFile(*named, open);
  } catch (const DosError&) {
    return false;
  }
}

}  // namespace

bool IsTemporaryName(std::string_view hostName) { return hostName.substr(0, kPrefix.size()) == kPrefix; }

OwnedTemp CreateOwnedTemporary(const HostDir& folder) {
  for (int attempt = 0;; ++attempt) {
    std::string name = NewName();
    HostFd fd(folder.OpenAt(name, O_WRONLY | O_CREAT | O_EXCL, 0666));
    if (!fd) {
      if (errno != EEXIST || attempt >= 100) ThrowHostError(errno, HostAction::kWrite);
      continue;
    }
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
      // Another save's sweep took the lock in the moment before ours and is
      // removing the file; a new name avoids it. Where the file system has
      // no locks the sweep cannot take one either, so the file is safe.
      if (errno == EWOULDBLOCK && attempt < 100) continue;
    } else if (!StillNamed(folder, name, fd.Get())) {
      if (attempt >= 100) throw DosError(dos::kPathFileAccess);
      continue;
    }
    return OwnedTemp{std::move(fd), std::move(name)};
  }
}

int RemoveAbandonedTemporaries(const HostDir& folder) {
  int removed = 0;
  try {
    folder.ForEachName([&](const std::string& name) {
      if (!IsTemporaryName(name)) return;
      // O_NONBLOCK: a pipe under such a name must not stop the save.
      const HostFd fd(folder.OpenAt(name, O_RDONLY | O_NONBLOCK));
      if (!fd) return;
      struct stat st;
      if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return;
      if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) return;
      // Under the lock the name is checked again: its owner may have
      // renamed it into place and a new file taken the name meanwhile.
      if (!StillNamed(folder, name, fd.Get())) return;
      if (::unlinkat(folder.Fd(), name.c_str(), 0) == 0) ++removed;
    });
  } catch (const DosError&) {
  }
  return removed;
}
