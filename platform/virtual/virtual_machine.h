// A whole test machine: a temporary home folder with drive folders, the
// virtual backend and the machine over them, removed when the test ends.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/machine.h"
#include "platform/virtual/virtual_backend.h"

class VirtualMachine {
 public:
  // Creates the home folder with the drive folders named in `drives`.
  explicit VirtualMachine(std::string_view drives = "AB");
  ~VirtualMachine();
  VirtualMachine(const VirtualMachine&) = delete;
  VirtualMachine& operator=(const VirtualMachine&) = delete;

  const std::filesystem::path& home() const { return home_; }
  // Host path of a DOS name on a drive, for writing fixtures and reading
  // results: File("B", "MAIL\\LIST1").
  std::filesystem::path File(std::string_view drive, std::string_view dosName) const;
  void WriteFile(const std::filesystem::path& p, std::string_view bytes) const;
  // As another tool saves: a new file renamed over the old one, so the
  // file on the disk is another even when its bytes and times are the same.
  void ReplaceFile(const std::filesystem::path& p, std::string_view bytes) const;
  std::string ReadFile(const std::filesystem::path& p) const;

  VirtualBackend backend;
  Machine machine;

 private:
  std::filesystem::path home_;
};
