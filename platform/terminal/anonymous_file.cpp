// memfd first; an O_TMPFILE or at worst an unlinked temporary file where the
// kernel or the file system has no memfd, so nothing is left under a name.
#include "platform/terminal/anonymous_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/mman.h>
#include <unistd.h>

namespace {

std::string TempDir() {
  const char* t = std::getenv("TMPDIR");
  return t && *t ? t : "/tmp";
}

}  // namespace

int MakeAnonymousFile(const char* name, bool inheritable) {
  int fd = ::memfd_create(name, inheritable ? 0u : static_cast<unsigned>(MFD_CLOEXEC));
  if (fd >= 0) return fd;
  const int cloexec = inheritable ? 0 : O_CLOEXEC;
  const std::string dir = TempDir();
  fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | cloexec, 0600);
  if (fd >= 0) return fd;
  std::string pattern = dir + "/kv-" + name + "-XXXXXX";
  fd = ::mkostemp(pattern.data(), cloexec);
  if (fd < 0) throw std::runtime_error(std::string("cannot make a temporary file: ") + std::strerror(errno));
  ::unlink(pattern.c_str());
  return fd;
}

std::string ReadAllFrom(int fd, std::size_t limit) {
  std::string out;
  if (::lseek(fd, 0, SEEK_SET) < 0) return out;
  char buf[4096];
  while (out.size() <= limit) {
    const std::size_t want = std::min(sizeof buf, limit + 1 - out.size());
    const ssize_t n = ::read(fd, buf, want);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

bool RewriteFile(int fd, std::string_view bytes) {
  if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) < 0) return false;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return ::lseek(fd, 0, SEEK_SET) == 0;
}
