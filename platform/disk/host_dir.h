// A host folder held open, so that every name is looked up in the folder
// that was checked and no link is followed on the way to it or at its end.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// A descriptor closed with its owner.
class HostFd {
 public:
  HostFd() = default;
  explicit HostFd(int fd) : fd_(fd) {}
  HostFd(HostFd&& other) noexcept : fd_(other.Release()) {}
  HostFd& operator=(HostFd&& other) noexcept;
  ~HostFd();
  HostFd(const HostFd&) = delete;
  HostFd& operator=(const HostFd&) = delete;

  int Get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int Release();

 private:
  int fd_ = -1;
};

class HostDir {
 public:
  // The folder a drive (or the home folder) is; it may itself be a link,
  // since that is how a drive can be mapped elsewhere. Throws DosError
  // `missingCode` when there is no such folder.
  static HostDir OpenRoot(const std::filesystem::path& root, int missingCode);

  // The folder `hostName` inside this one: 76 when there is none or it is
  // not a folder, 75 when it is a link.
  HostDir Sub(const std::string& hostName) const;

  // Opens `hostName` in this folder with `flags`; a link there fails with
  // ELOOP. Returns -1 with errno set, as open does.
  int OpenAt(const std::string& hostName, int flags, mode_t mode = 0) const;
  // lstat of `hostName` in this folder; nullopt when there is none.
  std::optional<struct stat> StatAt(const std::string& hostName) const;

  // Calls `each` with every host name in the folder but "." and "..".
  // Throws DosError when the folder cannot be read.
  void ForEachName(const std::function<void(const std::string&)>& each) const;

  // The host name of the entry that DOS calls `dosName`: the upper-case
  // name itself when it is there, else the first (by host name) whose DOS
  // form is `dosName`.
  std::optional<std::string> Find(const std::string& dosName) const;

  int Fd() const { return fd_.Get(); }
  // Where the folder was when it was opened, for tools and messages only:
  // no operation goes through it.
  const std::filesystem::path& Path() const { return path_; }

 private:
  HostDir(HostFd fd, std::filesystem::path path) : fd_(std::move(fd)), path_(std::move(path)) {}
  HostFd fd_;
  std::filesystem::path path_;
};

// Which of two host names with the same DOS form a lookup finds.
bool PreferredHostName(const std::string& host, const std::string& other, const std::string& dosName);

// Lookups use openat2 (resolving beneath the folder, no links) where the
// kernel has it and an O_NOFOLLOW open of the single name where it does
// not; tests turn openat2 off to cover the second way too.
void UseOpenat2ForTests(bool use);
