// Each test machine gets its own folder so tests can run in parallel.
#include "platform/virtual/virtual_machine.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {
std::filesystem::path MakeHome() {
  static std::atomic<int> counter{0};
  auto p = std::filesystem::temp_directory_path() /
           ("kvvm-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  return p;
}
}  // namespace

VirtualMachine::VirtualMachine(std::string_view drives) : machine(backend, MakeHome()) {
  home_ = machine.disk.Home();
  for (char d : drives) std::filesystem::create_directories(home_ / std::string(1, d));
}

VirtualMachine::~VirtualMachine() {
  std::error_code ec;
  std::filesystem::remove_all(home_, ec);
}

std::filesystem::path VirtualMachine::File(std::string_view drive, std::string_view dosName) const {
  auto p = home_ / std::string(drive);
  std::string part;
  for (char c : dosName) {
    if (c == '\\') {
      if (!part.empty()) p /= part;
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) p /= part;
  return p;
}

void VirtualMachine::WriteFile(const std::filesystem::path& p, std::string_view bytes) const {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void VirtualMachine::ReplaceFile(const std::filesystem::path& p, std::string_view bytes) const {
  std::filesystem::path fresh = p;
  fresh += ".new";
  WriteFile(fresh, bytes);
  std::filesystem::rename(fresh, p);
}

std::string VirtualMachine::ReadFile(const std::filesystem::path& p) const {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}
