// Writing a file so that the old one stays whole until the new one is
// complete on the disk: a temporary beside it, renamed over it at Close.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "platform/disk.h"
#include "platform/dos_error.h"
#include "platform/host_error.h"

namespace {

// A name no DOS lookup or listing can show: it starts with a dot.
std::filesystem::path TemporaryName(const std::filesystem::path& folder) {
  static std::mt19937 random{std::random_device{}()};
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = ".kvtmp-";
  for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
  return folder / name;
}

// Makes the rename itself survive a crash; a folder that cannot be synced
// (some file systems refuse) loses nothing that was not already at risk.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

struct OutFile::Impl {
  std::filesystem::path target;
  std::filesystem::path temp;
  FaultPlan* faults = nullptr;
  std::string name;
  int fd = -1;
  off_t size = 0;
  bool committed = false;
  bool durable = true;
  // Set when the temporary can no longer be trusted (its sync or close
  // failed); every later call fails with this code.
  int broken = 0;

  void Discard() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    if (!temp.empty()) ::unlink(temp.c_str());
    temp.clear();
  }
  ~Impl() {
    if (!committed) Discard();
  }
};

OutFile::OutFile(std::filesystem::path target, FaultPlan* faults, std::string name, bool durable)
    : impl_(std::make_unique<Impl>()) {
  impl_->durable = durable;
  impl_->target = std::move(target);
  impl_->faults = faults;
  impl_->name = std::move(name);
  const auto folder = impl_->target.parent_path();
  for (int attempt = 0;; ++attempt) {
    auto temp = TemporaryName(folder);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      impl_->fd = fd;
      impl_->temp = std::move(temp);
      return;
    }
    if (errno != EEXIST || attempt >= 100) ThrowHostError(errno, HostAction::kWrite);
  }
}

OutFile::OutFile(OutFile&&) noexcept = default;
OutFile& OutFile::operator=(OutFile&&) noexcept = default;
OutFile::~OutFile() = default;

void OutFile::Write(std::string_view bytes) {
  if (!impl_ || impl_->committed) throw DosError(dos::kBadFileNumber);
  if (impl_->faults) impl_->faults->Check(DeviceOp::kWrite, impl_->name);
  if (impl_->broken) throw DosError(impl_->broken);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(impl_->fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    const int e = n < 0 ? errno : ENOSPC;
    // Take back what part of this call reached the file, so that a retried
    // Write does not repeat it.
    if (::ftruncate(impl_->fd, impl_->size) != 0 || ::lseek(impl_->fd, impl_->size, SEEK_SET) < 0) {
      impl_->broken = DosCodeForHostError(e, HostAction::kWrite);
    }
    ThrowHostError(e, HostAction::kWrite);
  }
  impl_->size += static_cast<off_t>(bytes.size());
}

void OutFile::Close() {
  if (!impl_ || impl_->committed) return;
  if (impl_->faults) impl_->faults->Check(DeviceOp::kClose, impl_->name);
  if (impl_->broken) throw DosError(impl_->broken);
  if (impl_->fd >= 0) {
    // After a failed sync the kernel may have dropped the unwritten pages,
    // so the temporary is given up rather than renamed on a retry.
    if (impl_->durable && ::fsync(impl_->fd) != 0) {
      impl_->broken = DosCodeForHostError(errno, HostAction::kWrite);
      impl_->Discard();
      throw DosError(impl_->broken);
    }
    const int fd = impl_->fd;
    impl_->fd = -1;
    if (::close(fd) != 0) {
      impl_->broken = DosCodeForHostError(errno, HostAction::kWrite);
      impl_->Discard();
      throw DosError(impl_->broken);
    }
  }
  if (::rename(impl_->temp.c_str(), impl_->target.c_str()) != 0) ThrowHostError(errno, HostAction::kWrite);
  impl_->committed = true;
  if (impl_->durable) SyncFolder(impl_->target.parent_path());
}
