// DOS paths resolved onto host folders: one drive folder a letter, every
// level found whatever its case, and nothing followed out of the drive.
#include "platform/disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/host_error.h"

namespace fs = std::filesystem;

namespace {

struct Target {
  fs::path path;
  bool exists = false;
  bool directory = false;
  bool regular = false;
  bool link = false;
};

bool Within(const fs::path& p, const fs::path& root) {
  const auto& r = root.native();
  const auto& s = p.native();
  if (s.size() < r.size() || s.compare(0, r.size(), r) != 0) return false;
  return s.size() == r.size() || r.back() == '/' || s[r.size()] == '/';
}

// A link inside a drive may point anywhere on the host; it is used only
// when what it points to lies inside the drive too.
void RefuseEscape(const fs::path& p, const fs::path& canonicalRoot) {
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(p, ec))) return;
  const auto real = fs::canonical(p, ec);
  if (ec || !Within(real, canonicalRoot)) throw DosError(dos::kPathFileAccess);
}

// Which of two host names with the same DOS form a lookup finds.
bool Preferred(const std::string& host, const std::string& other, const std::string& dosName) {
  if (host == dosName) return true;
  if (other == dosName) return false;
  return host < other;
}

// The host name of the entry of `folder` that DOS calls `dosName`: the
// upper-case name itself when it is there, else the first (by host name)
// whose DOS form is `dosName`.
std::optional<std::string> FindEntry(const fs::path& folder, const std::string& dosName) {
  struct stat st;
  if (::lstat((folder / dosName).c_str(), &st) == 0) return dosName;
  std::error_code ec;
  std::optional<std::string> best;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string host = it->path().filename().string();
    const auto dos = NormalizeDosName(host);
    if (dos && *dos == dosName && (!best || Preferred(host, *best, dosName))) best = host;
  }
  if (ec && ec.value() != ENOENT) ThrowHostError(ec.value(), HostAction::kRead);
  return best;
}

class Resolver {
 public:
  Resolver(const fs::path& home, const DosPath& dosPath) : path_(dosPath) {
    root_ = path_.drive ? home / std::string(1, path_.drive) : home;
    std::error_code ec;
    if (!fs::is_directory(root_, ec)) {
      throw DosError(path_.drive ? dos::kDriveNotReady : dos::kPathNotFound);
    }
    canonicalRoot_ = fs::canonical(root_, ec);
    if (ec) ThrowHostError(ec.value(), HostAction::kRead);
  }

  const fs::path& CanonicalRoot() const { return canonicalRoot_; }

  // The folder that holds the last part; every level on the way must be an
  // existing directory (76 otherwise).
  fs::path Folder() const {
    fs::path cur = root_;
    for (std::size_t i = 0; i + 1 < path_.parts.size(); ++i) {
      const auto host = FindEntry(cur, path_.parts[i]);
      if (!host) throw DosError(dos::kPathNotFound);
      cur /= *host;
      RefuseEscape(cur, canonicalRoot_);
      std::error_code ec;
      if (!fs::is_directory(cur, ec)) throw DosError(dos::kPathNotFound);
    }
    return cur;
  }

  Target Last() const {
    const fs::path folder = Folder();
    const std::string& name = path_.parts.back();
    Target t;
    const auto host = FindEntry(folder, name);
    if (!host) {
      t.path = folder / name;
      return t;
    }
    t.path = folder / *host;
    RefuseEscape(t.path, canonicalRoot_);
    std::error_code ec;
    t.link = fs::is_symlink(fs::symlink_status(t.path, ec));
    const auto st = fs::status(t.path, ec);
    t.exists = fs::exists(st);
    t.directory = fs::is_directory(st);
    t.regular = fs::is_regular_file(st);
    return t;
  }

 private:
  DosPath path_;
  fs::path root_;
  fs::path canonicalRoot_;
};

Target ResolveFile(const fs::path& home, std::string_view path) {
  return Resolver(home, ParseDosPath(path, DosPathKind::kFile)).Last();
}

// A target that is to be written: anything there but a plain file is
// refused, and so is a file the host marks read-only, as DOS refuses to
// open one.
Target ResolveForWriting(const fs::path& home, std::string_view path) {
  Target t = ResolveFile(home, path);
  if (t.exists && !t.regular) throw DosError(dos::kPathFileAccess);
  if (t.exists && ::access(t.path.c_str(), W_OK) != 0 && errno != ENOENT) {
    ThrowHostError(errno, HostAction::kWrite);
  }
  return t;
}

std::string ReadWhole(const fs::path& p) {
  const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) ThrowHostError(errno, HostAction::kRead);
  std::string bytes;
  struct stat st;
  if (::fstat(fd, &st) == 0 && st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      bytes.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      const int e = errno;
      ::close(fd);
      ThrowHostError(e, HostAction::kRead);
    }
  }
  ::close(fd);
  return bytes;
}

}  // namespace

Disk::Disk(fs::path home) : home_(std::move(home)) {}

fs::path Disk::HostPath(std::string_view path) const { return ResolveFile(home_, path).path; }

void Disk::CreateEmpty(std::string_view path) {
  const std::string name = UpperAscii(path);
  faults_.Check(DeviceOp::kCreate, name);
  // Through a temporary and a rename, because only creating a new entry
  // proves that the folder takes writing; emptying an existing file in place
  // would succeed on a folder that refuses it.
  OutFile file(ResolveForWriting(home_, path).path, nullptr, name, false);
  file.Close();
}

void Disk::Delete(std::string_view path) {
  faults_.Check(DeviceOp::kDelete, UpperAscii(path));
  const Target t = ResolveFile(home_, path);
  if (!t.exists) throw DosError(dos::kFileNotFound);
  if (!t.regular) throw DosError(dos::kPathFileAccess);
  if (::unlink(t.path.c_str()) != 0) ThrowHostError(errno, HostAction::kWrite);
}

InFile Disk::OpenRead(std::string_view path) {
  std::string name = UpperAscii(path);
  faults_.Check(DeviceOp::kOpenRead, name);
  const Target t = ResolveFile(home_, path);
  if (!t.exists) throw DosError(dos::kFileNotFound);
  // Devices and pipes are refused too: reading one could wait for ever.
  if (!t.regular) throw DosError(dos::kPathFileAccess);
  return InFile(ReadWhole(t.path), &faults_, std::move(name));
}

OutFile Disk::OpenWrite(std::string_view path) {
  std::string name = UpperAscii(path);
  faults_.Check(DeviceOp::kOpenWrite, name);
  return OutFile(ResolveForWriting(home_, path).path, &faults_, std::move(name));
}

void Disk::MakeDir(std::string_view path) {
  faults_.Check(DeviceOp::kMakeDir, UpperAscii(path));
  const Target t = ResolveFile(home_, path);
  if (t.exists) throw DosError(dos::kPathFileAccess);
  if (::mkdir(t.path.c_str(), 0777) != 0) ThrowHostError(errno, HostAction::kDirectory);
}

void Disk::RemoveDir(std::string_view path) {
  faults_.Check(DeviceOp::kRemoveDir, UpperAscii(path));
  const Target t = ResolveFile(home_, path);
  if (!t.exists) throw DosError(dos::kPathNotFound);
  if (!t.directory || t.link) throw DosError(dos::kPathFileAccess);
  if (::rmdir(t.path.c_str()) != 0) ThrowHostError(errno, HostAction::kDirectory);
}

std::vector<DirEntry> Disk::List(std::string_view pattern) {
  faults_.Check(DeviceOp::kList, UpperAscii(pattern));
  const DosPath dosPath = ParseDosPath(pattern, DosPathKind::kPattern);
  const Resolver resolver(home_, dosPath);
  const fs::path folder = resolver.Folder();
  const std::string& wildcard = dosPath.parts.back();

  // One entry a DOS name, the one a lookup of that name would find.
  struct Found {
    std::string host;
    DirEntry entry;
  };
  std::map<std::string, Found> byName;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string host = it->path().filename().string();
    const auto dos = NormalizeDosName(host);
    if (!dos || !DosMatch(wildcard, *dos)) continue;
    try {
      RefuseEscape(it->path(), resolver.CanonicalRoot());
    } catch (const DosError&) {
      continue;
    }
    std::error_code sec;
    const auto st = fs::status(it->path(), sec);
    if (sec || !(fs::is_regular_file(st) || fs::is_directory(st))) continue;
    const auto prior = byName.find(*dos);
    if (prior != byName.end() && !Preferred(host, prior->second.host, *dos)) continue;
    DirEntry e;
    e.name = *dos;
    e.directory = fs::is_directory(st);
    if (!e.directory) {
      const auto size = fs::file_size(it->path(), sec);
      e.size = sec ? 0 : size;
    }
    byName[*dos] = Found{host, e};
  }
  if (ec) ThrowHostError(ec.value(), HostAction::kRead);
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
    std::error_code ec;
    if (!fs::is_directory(root, ec)) throw DosError(dos::kDriveNotReady);
  }
  struct statvfs vfs;
  if (::statvfs(root.c_str(), &vfs) != 0) ThrowHostError(errno, HostAction::kRead);
  return static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
}
