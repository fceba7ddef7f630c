// Folder descriptors and the lookups relative to them. Each name opened is
// one level, never a path, so refusing a link at that level is enough.
#include "platform/disk/host_dir.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

#include "platform/dos_error.h"
#include "platform/disk/dos_path.h"
#include "platform/disk/host_error.h"

namespace {

std::atomic<bool> gUseOpenat2{true};
std::atomic<bool> gKernelHasOpenat2{true};

// A name that can only mean an entry of the folder itself.
bool SingleLevel(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace

HostFd& HostFd::operator=(HostFd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.Release();
  }
  return *this;
}

HostFd::~HostFd() {
  if (fd_ >= 0) ::close(fd_);
}

int HostFd::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void UseOpenat2ForTests(bool use) { gUseOpenat2 = use; }

bool PreferredHostName(const std::string& host, const std::string& other, const std::string& dosName) {
  if (host == dosName) return true;
  if (other == dosName) return false;
  return host < other;
}

HostDir HostDir::OpenRoot(const std::filesystem::path& root, int missingCode) {
  const int fd = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) throw DosError(missingCode);
    ThrowHostError(errno, HostAction::kRead);
  }
  return HostDir(HostFd(fd), root);
}

int HostDir::OpenAt(const std::string& hostName, int flags, mode_t mode) const {
  if (!SingleLevel(hostName)) {
    errno = ENOENT;
    return -1;
  }
  flags |= O_NOFOLLOW | O_CLOEXEC;
  if (gUseOpenat2 && gKernelHasOpenat2) {
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags);
    how.mode = (flags & O_CREAT) != 0 ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, fd_.Get(), hostName.c_str(), &how, sizeof how);
    if (fd >= 0) return static_cast<int>(fd);
    // ENOSYS: an older kernel; EPERM may be a sandbox that filters the
    // call, so the plain open decides.
    if (errno == ENOSYS) gKernelHasOpenat2 = false;
    if (errno != ENOSYS && errno != EPERM) return -1;
  }
  return ::openat(fd_.Get(), hostName.c_str(), flags, mode);
}

std::optional<struct stat> HostDir::StatAt(const std::string& hostName) const {
  if (!SingleLevel(hostName)) return std::nullopt;
  struct stat st;
  if (::fstatat(fd_.Get(), hostName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return st;
  if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
  ThrowHostError(errno, HostAction::kRead);
}

HostDir HostDir::Sub(const std::string& hostName) const {
  const auto st = StatAt(hostName);
  if (!st) throw DosError(dos::kPathNotFound);
  if (S_ISLNK(st->st_mode)) throw DosError(dos::kPathFileAccess);
  if (!S_ISDIR(st->st_mode)) throw DosError(dos::kPathNotFound);
  const int fd = OpenAt(hostName, O_PATH | O_DIRECTORY);
  if (fd < 0) {
    // Changed since the look: a link now is refused like one seen before.
    if (errno == ELOOP) throw DosError(dos::kPathFileAccess);
    if (errno == ENOENT || errno == ENOTDIR) throw DosError(dos::kPathNotFound);
    ThrowHostError(errno, HostAction::kRead);
  }
  return HostDir(HostFd(fd), path_ / hostName);
}

void HostDir::ForEachName(const std::function<void(const std::string&)>& each) const {
  // A descriptor of its own, so the listing has its own read position.
  const int fd = ::openat(fd_.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) ThrowHostError(errno, HostAction::kRead);
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    const int e = errno;
    ::close(fd);
    ThrowHostError(e, HostAction::kRead);
  }
  struct Closer {
    DIR* d;
    ~Closer() { ::closedir(d); }
  } closer{dir};
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (!entry) {
      if (errno != 0) ThrowHostError(errno, HostAction::kRead);
      return;
    }
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    each(name);
  }
}

std::optional<std::string> HostDir::Find(const std::string& dosName) const {
  if (StatAt(dosName)) return dosName;
  std::optional<std::string> best;
  ForEachName([&](const std::string& host) {
    const auto dos = NormalizeDosName(host);
    if (dos && *dos == dosName && (!best || PreferredHostName(host, *best, dosName))) best = host;
  });
  return best;
}
