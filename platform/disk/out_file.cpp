// Writing a file so that the old one stays whole until the new one is
// complete on the disk: a temporary beside it, renamed over it at Close.
// The bytes are collected and go to the temporary in one write just before
// its sync: a list of 500 records is one call, not one a record.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/disk/disk.h"
#include "platform/dos_error.h"
#include "platform/disk/host_dir.h"
#include "platform/disk/host_error.h"
#include "platform/disk/plain_rename.h"
#include "platform/disk/temp_file.h"

namespace {

// Makes the rename itself survive a crash; a folder that cannot be synced
// (some file systems refuse) loses nothing that was not already at risk.
void SyncFolder(const HostDir& folder) {
  const HostFd fd(::openat(folder.Fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) ::fsync(fd.Get());
}

}  // namespace

struct OutFile::Impl {
  std::optional<HostDir> folder;
  std::string target;  // host name in `folder`
  std::string temp;    // host name of the temporary; empty once it is gone
  HostFd fd;           // the temporary, holding its lock until the rename
  FaultPlan* faults = nullptr;
  std::string name;
  std::string pending;  // written by the program, not yet to the temporary
  bool committed = false;
  bool durable = true;
  bool synced = false;  // the pending bytes are in the temporary and on the disk
  // Set when the temporary can no longer be trusted (its sync failed);
  // every later call fails with this code.
  int broken = 0;

  // Removed while still locked, so that no sweep of another save can take
  // it for abandoned in between.
  void Discard() {
    if (!temp.empty()) ::unlinkat(folder->Fd(), temp.c_str(), 0);
    temp.clear();
    fd = HostFd();
  }
  ~Impl() {
    if (!committed) Discard();
  }
};

OutFile::OutFile(HostDir folder, std::string hostName, FaultPlan* faults, std::string name, bool durable, bool sweep)
    : impl_(std::make_unique<Impl>()) {
  impl_->durable = durable;
  impl_->target = std::move(hostName);
  impl_->faults = faults;
  impl_->name = std::move(name);
  // Every save tidies its folder of the temporaries of saves that were
  // killed, so none of them outlives the next save there.
  if (sweep) RemoveAbandonedTemporaries(folder);
  OwnedTemp temp = CreateOwnedTemporary(folder);
  impl_->fd = std::move(temp.fd);
  impl_->temp = std::move(temp.name);
  impl_->folder.emplace(std::move(folder));
}

OutFile OutFile::AtHostPath(const std::filesystem::path& target, FaultPlan* faults, std::string name) {
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  return OutFile(HostDir::OpenRoot(folder, dos::kPathNotFound), target.filename().string(), faults, std::move(name));
}

OutFile::OutFile(OutFile&&) noexcept = default;
OutFile& OutFile::operator=(OutFile&&) noexcept = default;
OutFile::~OutFile() = default;

// A planned fault still fails the Write it names, as a full disk did when
// every Write reached the file; the bytes themselves wait for Close.
void OutFile::Write(std::string_view bytes) {
  if (!impl_ || impl_->committed) throw DosError(dos::kBadFileNumber);
  if (impl_->faults) impl_->faults->Check(DeviceOp::kWrite, impl_->name);
  if (impl_->broken) throw DosError(impl_->broken);
  // The bytes of a synced file are on the disk as they are.
  if (impl_->synced) throw DosError(dos::kBadFileNumber);
  impl_->pending.append(bytes);
}

namespace {

// All of `bytes` to the temporary from its start; on a failure the
// temporary is emptied again, so that a retried Close writes it whole.
void WriteWhole(int fd, const std::string& bytes, int& broken) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    const int e = n < 0 ? errno : ENOSPC;
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) < 0) broken = DosCodeForHostError(e, HostAction::kWrite);
    ThrowHostError(e, HostAction::kWrite);
  }
}

}  // namespace

void OutFile::Sync() {
  if (!impl_ || impl_->committed) throw DosError(dos::kBadFileNumber);
  if (impl_->broken) throw DosError(impl_->broken);
  if (impl_->synced) return;
  // A full disk here is the write's failure (61), and the old file stays.
  WriteWhole(impl_->fd.Get(), impl_->pending, impl_->broken);
  // After a failed sync the kernel may have dropped the unwritten pages,
  // so the temporary is given up rather than renamed on a retry.
  if (impl_->durable && ::fsync(impl_->fd.Get()) != 0) {
    impl_->broken = DosCodeForHostError(errno, HostAction::kWrite);
    impl_->Discard();
    throw DosError(impl_->broken);
  }
  impl_->synced = true;
  impl_->pending = std::string();
}

void OutFile::Close() {
  if (!impl_ || impl_->committed) return;
  if (impl_->faults) impl_->faults->Check(DeviceOp::kClose, impl_->name);
  Sync();
  // Renamed before it is closed: the lock must hold until the name is gone.
  const int folder = impl_->folder->Fd();
  RenameOverPlainFile(folder, impl_->temp, impl_->target);
  impl_->committed = true;
  impl_->pending = std::string();
  impl_->temp.clear();
  impl_->fd = HostFd();
  if (impl_->durable) SyncFolder(*impl_->folder);
}
