// The folder a campaign runs the suite in: CONFIG.DRV, drives A and B, a
// data directory with a mailing list, a message file and a header file.
#pragma once

#include <filesystem>
#include <map>
#include <string>

// The files the workspace starts with, by their path below the home folder.
namespace workspace {
inline constexpr const char* kList = "B/MAIL/LIST1";
inline constexpr const char* kMessages = "B/MAIL/CARDS.MSG";
inline constexpr const char* kHeader = "B/MAIL/OFFICE.RPL";
inline constexpr const char* kConfig = "CONFIG.DRV";
}  // namespace workspace

// Bytes of the workspace's files, each in the form the suite writes it.
std::string WorkspaceList();
std::string WorkspaceMessages();
std::string WorkspaceHeader();

// Writes the workspace into `home`, which must exist.
void PrepareWorkspace(const std::filesystem::path& home);

// A home folder of its own below the temporary directory, removed with
// the object; TMPDIR chooses where (a tmpfs makes saves cheap).
class ScratchHome {
 public:
  explicit ScratchHome(const std::string& tag);
  ~ScratchHome();
  ScratchHome(const ScratchHome&) = delete;
  ScratchHome& operator=(const ScratchHome&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Every file and folder below a home folder: a file by its bytes, a folder
// as kFolder. The printer's output is left out: it only ever grows.
using Snapshot = std::map<std::string, std::string>;
inline constexpr const char* kFolder = "<folder>";
Snapshot TakeSnapshot(const std::filesystem::path& home);
