// DOS paths resolved onto host folders: one drive folder a letter, every
// level found whatever its case, and no link followed at any level.
#include "platform/disk/disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>

#include "platform/dos_error.h"
#include "platform/disk/dos_path.h"
#include "platform/disk/host_dir.h"
#include "platform/disk/host_error.h"

namespace fs = std::filesystem;

namespace {

// Every level below the drive's folder is opened relative to the one above
// it, so a level swapped for a link between a check and a use is refused
// rather than followed: the check and the use are the same open.
HostDir OpenFolder(const fs::path& home, const DosPath& path) {
  HostDir dir = path.drive ? HostDir::OpenRoot(home / std::string(1, path.drive), dos::kDriveNotReady)
                           : HostDir::OpenRoot(home, dos::kPathNotFound);
  for (std::size_t i = 0; i + 1 < path.parts.size(); ++i) {
    const auto host = dir.Find(path.parts[i]);
    if (!host) throw DosError(dos::kPathNotFound);
    dir = dir.Sub(*host);
  }
  return dir;
}

// The last part of a path, in the folder that holds it.
struct Entry {
  HostDir folder;
  std::string hostName;  // the name it has, or the upper-case name for a new one
  std::optional<struct stat> st;  // not followed: a link is a link

  bool Exists() const { return st.has_value(); }
  bool Regular() const { return st && S_ISREG(st->st_mode); }
  bool Directory() const { return st && S_ISDIR(st->st_mode); }
};

Entry Locate(const fs::path& home, std::string_view path) {
  const DosPath dosPath = ParseDosPath(path, DosPathKind::kFile);
  HostDir folder = OpenFolder(home, dosPath);
  const std::string& name = dosPath.parts.back();
  const auto host = folder.Find(name);
  std::optional<struct stat> st;
  if (host) st = folder.StatAt(*host);
  return Entry{std::move(folder), host.value_or(name), st};
}

// A target that is to be written: anything there but a plain file is
// refused (a link too), and so is a file the host marks read-only, as DOS
// refuses to open one.
Entry LocateForWriting(const fs::path& home, std::string_view path) {
  Entry e = Locate(home, path);
  if (e.Exists() && !e.Regular()) throw DosError(dos::kPathFileAccess);
  if (e.Exists() && ::faccessat(e.folder.Fd(), e.hostName.c_str(), W_OK, AT_SYMLINK_NOFOLLOW) != 0 &&
      errno != ENOENT) {
    ThrowHostError(errno, HostAction::kWrite);
  }
  return e;
}

FileIdentity IdentityOf(const struct stat& st) {
  return {true,
          static_cast<std::uint64_t>(st.st_dev),
          static_cast<std::uint64_t>(st.st_ino),
          static_cast<std::uint64_t>(st.st_size),
          static_cast<std::int64_t>(st.st_mtim.tv_sec),
          static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

// The size is only a first look: the file may grow while it is read.
std::string ReadWhole(int fd, const struct stat& st, std::size_t maxBytes) {
  if (st.st_size > 0 && static_cast<std::uint64_t>(st.st_size) > maxBytes) throw DosError(dos::kDeviceIoError);
  std::string bytes;
  if (st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  while (true) {
    if (bytes.size() > maxBytes) throw DosError(dos::kDeviceIoError);
    const std::size_t want = std::min(sizeof buffer, maxBytes + 1 - bytes.size());
    const ssize_t n = ::read(fd, buffer, want);
    if (n > 0) {
      bytes.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      ThrowHostError(errno, HostAction::kRead);
    }
  }
  return bytes;
}

}  // namespace

Disk::Disk(fs::path home) : home_(std::move(home)) {}

fs::path Disk::HostPath(std::string_view path) const {
  const Entry e = Locate(home_, path);
  return e.folder.Path() / e.hostName;
}

void Disk::CreateEmpty(std::string_view path) {
  std::string name = UpperAscii(path);
  faults_.Check(DeviceOp::kCreate, name);
  MakeEmpty(path, std::move(name));
}

// Through a temporary and a rename, because only creating a new entry
// proves that the folder takes writing; emptying an existing file in place
// would succeed on a folder that refuses it.
void Disk::MakeEmpty(std::string_view path, std::string name) {
  Entry e = LocateForWriting(home_, path);
  OutFile file(std::move(e.folder), std::move(e.hostName), nullptr, std::move(name), false);
  file.Close();
}

void Disk::Probe(std::string_view path) {
  const std::string name = UpperAscii(path);
  faults_.Check(DeviceOp::kCreate, name);
  if (Entry found = Locate(home_, path); found.Regular() && found.st->st_size > 0) {
    // The bytes are not the probe's to throw away: a temporary made and
    // dropped beside the file proves the same.
    const OutFile proof(std::move(found.folder), std::move(found.hostName), nullptr, name, false);
    return;
  }
  MakeEmpty(path, name);
}

bool Disk::CreateNew(std::string_view path) {
  const std::string name = UpperAscii(path);
  faults_.Check(DeviceOp::kCreate, name);
  const Entry e = Locate(home_, path);
  if (e.Exists()) return false;
  const HostFd fd(e.folder.OpenAt(e.hostName, O_WRONLY | O_CREAT | O_EXCL, 0666));
  if (fd) return true;
  if (errno == EEXIST) return false;
  ThrowHostError(errno, HostAction::kWrite);
}

void Disk::Delete(std::string_view path) {
  faults_.Check(DeviceOp::kDelete, UpperAscii(path));
  const Entry e = Locate(home_, path);
  if (!e.Exists()) throw DosError(dos::kFileNotFound);
  if (!e.Regular()) throw DosError(dos::kPathFileAccess);
  if (::unlinkat(e.folder.Fd(), e.hostName.c_str(), 0) != 0) ThrowHostError(errno, HostAction::kWrite);
}

InFile Disk::OpenRead(std::string_view path, std::size_t maxBytes) {
  std::string name = UpperAscii(path);
  faults_.Check(DeviceOp::kOpenRead, name);
  const Entry e = Locate(home_, path);
  if (!e.Exists()) throw DosError(dos::kFileNotFound);
  // Devices and pipes are refused too: reading one could wait for ever.
  if (!e.Regular()) throw DosError(dos::kPathFileAccess);
  // O_NONBLOCK and the second look: what is opened may have been swapped
  // for a pipe since the first one.
  const HostFd fd(e.folder.OpenAt(e.hostName, O_RDONLY | O_NONBLOCK));
  if (!fd) ThrowHostError(errno, HostAction::kRead);
  struct stat st;
  if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) throw DosError(dos::kPathFileAccess);
  // Taken on the file opened, before reading: a write while it is read
  // makes the file on the disk differ from it afterwards.
  const FileIdentity identity = IdentityOf(st);
  return InFile(ReadWhole(fd.Get(), st, maxBytes), &faults_, std::move(name), identity);
}

FileIdentity Disk::Identify(std::string_view path) {
  const Entry e = Locate(home_, path);
  return e.Exists() ? IdentityOf(*e.st) : FileIdentity{};
}

OutFile Disk::OpenWrite(std::string_view path) {
  std::string name = UpperAscii(path);
  faults_.Check(DeviceOp::kOpenWrite, name);
  Entry e = LocateForWriting(home_, path);
  return OutFile(std::move(e.folder), std::move(e.hostName), &faults_, std::move(name));
}

void Disk::MakeDir(std::string_view path) {
  faults_.Check(DeviceOp::kMakeDir, UpperAscii(path));
  const Entry e = Locate(home_, path);
  if (e.Exists()) throw DosError(dos::kPathFileAccess);
  if (::mkdirat(e.folder.Fd(), e.hostName.c_str(), 0777) != 0) ThrowHostError(errno, HostAction::kDirectory);
}

void Disk::RemoveDir(std::string_view path) {
  faults_.Check(DeviceOp::kRemoveDir, UpperAscii(path));
  const Entry e = Locate(home_, path);
  if (!e.Exists()) throw DosError(dos::kPathNotFound);
  if (!e.Directory()) throw DosError(dos::kPathFileAccess);
  if (::unlinkat(e.folder.Fd(), e.hostName.c_str(), AT_REMOVEDIR) != 0) {
    ThrowHostError(errno, HostAction::kDirectory);
  }
}

std::vector<DirEntry> Disk::List(std::string_view pattern) {
  faults_.Check(DeviceOp::kList, UpperAscii(pattern));
  const DosPath dosPath = ParseDosPath(pattern, DosPathKind::kPattern);
  const HostDir folder = OpenFolder(home_, dosPath);
  const std::string& wildcard = dosPath.parts.back();

  // One entry a DOS name, the one a lookup of that name would find. Links
  // are left out: no operation would follow them.
  struct Found {
    std::string host;
    DirEntry entry;
  };
  std::map<std::string, Found> byName;
  folder.ForEachName([&](const std::string& host) {
    const auto dos = NormalizeDosName(host);
    if (!dos || !DosMatch(wildcard, *dos)) return;
    std::optional<struct stat> st;
    try {
      st = folder.StatAt(host);
    } catch (const DosError&) {
      return;
    }
    if (!st || !(S_ISREG(st->st_mode) || S_ISDIR(st->st_mode))) return;
    const auto prior = byName.find(*dos);
    if (prior != byName.end() && !PreferredHostName(host, prior->second.host, *dos)) return;
    DirEntry e;
    e.name = *dos;
    e.directory = S_ISDIR(st->st_mode);
    if (!e.directory) e.size = static_cast<std::uint64_t>(st->st_size);
    byName[*dos] = Found{host, e};
  });
  std::vector<DirEntry> out;
  out.reserve(byName.size());
  for (auto& [name, found] : byName) out.push_back(std::move(found.entry));
  return out;
}

std::uint64_t Disk::FreeBytes(std::string_view path) {
  fs::path root = home_;
  if (path.size() >= 2 && path[1] == ':') {
    DosPath drive = ParseDosPath(path.substr(0, 2), DosPathKind::kPattern);
    root /= std::string(1, drive.drive);
  }
  const HostDir dir = HostDir::OpenRoot(root, dos::kDriveNotReady);
  struct statvfs vfs;
  if (::fstatvfs(dir.Fd(), &vfs) != 0) ThrowHostError(errno, HostAction::kRead);
  return static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
}
