// The file is read whole at start and closed at once: a program keeps the
// state in its machine, not in the file, and writes a fresh one to hand over.
#include "platform/terminal/resident_transfer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <stdexcept>
#include <unistd.h>

#include "platform/terminal/anonymous_file.h"

std::optional<int> DescriptorNumber(const std::string& value) {
  if (value.empty() || value.size() > 6) return std::nullopt;
  int n = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n < 3) return std::nullopt;
  return n;
}

std::optional<ResidentState> TakeInheritedState() {
  const char* value = std::getenv(kResidentFdVariable);
  if (!value) return std::nullopt;
  const std::string text = value;
  ::unsetenv(kResidentFdVariable);
  const auto fd = DescriptorNumber(text);
  if (!fd) throw std::runtime_error(std::string(kResidentFdVariable) + " is not a descriptor number");
  if (::fcntl(*fd, F_GETFD) < 0)
    throw std::runtime_error(std::string(kResidentFdVariable) + " names no open file");
  // Only a plain file can be a hand-over state: a device or a pipe could
  // give bytes for ever or none at all.
  struct stat st;
  if (::fstat(*fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(*fd);
    throw std::runtime_error(std::string(kResidentFdVariable) + " names no plain file");
  }
  const std::string bytes = ReadAllFrom(*fd, MaxResidentBytes());
  ::close(*fd);
  return ParseResident(bytes);
}

HandOverFile::HandOverFile(const ResidentState& state) {
  const std::string bytes = SerializeResident(state);
  fd_ = MakeAnonymousFile("kv-resident", true);
  if (!RewriteFile(fd_, bytes)) {
    const int err = errno;
    ::close(fd_);
    throw std::runtime_error(std::string("cannot write the hand-over state: ") + std::strerror(err));
  }
  ::setenv(kResidentFdVariable, std::to_string(fd_).c_str(), 1);
}

HandOverFile::~HandOverFile() {
  ::unsetenv(kResidentFdVariable);
  ::close(fd_);
}
