// A look at the target and then a rename would leave a moment in which a
// device swapped in is replaced. Instead the two names are exchanged in one
// step, and what came out is looked at: anything but a plain file is put
// back. File systems without the exchange get the look and the rename.
#include "platform/disk/plain_rename.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/disk/host_error.h"
#include "platform/dos_error.h"

namespace {

bool Unsupported(int e) { return e == EINVAL || e == ENOSYS || e == ENOTSUP; }

// True when `name` is there; throws unless it is a plain file.
bool PlainOrAbsent(int folderFd, const std::string& name) {
  struct stat st;
  if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return false;
    ThrowHostError(errno, HostAction::kWrite);
  }
  if (!S_ISREG(st.st_mode)) throw DosError(dos::kPathFileAccess);
  return true;
}

void PlainRename(int folderFd, const std::string& from, const std::string& to) {
  PlainOrAbsent(folderFd, to);
  if (::renameat(folderFd, from.c_str(), folderFd, to.c_str()) != 0) ThrowHostError(errno, HostAction::kWrite);
}

}  // namespace

void RenameOverPlainFile(int folderFd, const std::string& from, const std::string& to) {
  // Each turn loses only to another process changing `to` in between.
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (::renameat2(folderFd, from.c_str(), folderFd, to.c_str(), RENAME_NOREPLACE) == 0) return;
    if (Unsupported(errno)) return PlainRename(folderFd, from, to);
    if (errno != EEXIST) ThrowHostError(errno, HostAction::kWrite);
    if (!PlainOrAbsent(folderFd, to)) continue;
    if (::renameat2(folderFd, from.c_str(), folderFd, to.c_str(), RENAME_EXCHANGE) != 0) {
      if (errno == ENOENT) continue;
      if (Unsupported(errno)) return PlainRename(folderFd, from, to);
      ThrowHostError(errno, HostAction::kWrite);
    }
    // `from` now names what `to` was a moment ago.
    struct stat st;
    if (::fstatat(folderFd, from.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) {
      ::renameat2(folderFd, from.c_str(), folderFd, to.c_str(), RENAME_EXCHANGE);
      throw DosError(dos::kPathFileAccess);
    }
    ::unlinkat(folderFd, from.c_str(), 0);
    return;
  }
  throw DosError(dos::kPathFileAccess);
}
