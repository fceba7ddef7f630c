// A test machine that keeps the screen as it stood at every pause and every
// wait for a key, so a test sees a message that a later clear removes.
#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "platform/machine.h"
#include "platform/virtual/virtual_backend.h"
#include "screenmgr/console.h"

struct Stop {
  bool pause;      // a pause; otherwise a wait for a key
  double seconds;  // of the pause
  CellGrid screen;

  const Cell& At(int row, int col) const { return screen[(row - 1) * kScreenCols + col - 1]; }
  std::string Text(int row, int col, int length) const {
    std::string out;
    for (int i = 0; i < length && col + i <= kScreenCols; ++i) out += static_cast<char>(At(row, col + i).ch);
    return out;
  }
};

class SnapshotBackend : public VirtualBackend {
 public:
  void Present(const Display& d) override {
    VirtualBackend::Present(d);
    shown_ = d.Cells();
  }
  std::optional<Key> ReadKey(double waitSeconds) override {
    stops.push_back({false, 0, shown_});
    return VirtualBackend::ReadKey(waitSeconds);
  }
  void Sleep(double seconds) override {
    stops.push_back({true, seconds, shown_});
    VirtualBackend::Sleep(seconds);
  }
  // The end of a run counts as a stop: what the user is left looking at.
  void StopHere(const Display& d) { stops.push_back({false, 0, d.Cells()}); }

  std::vector<double> Pauses() const {
    std::vector<double> out;
    for (const auto& s : stops)
      if (s.pause) out.push_back(s.seconds);
    return out;
  }
  bool EverShown(int row, int col, std::string_view text) const {
    for (const auto& s : stops)
      if (s.Text(row, col, static_cast<int>(text.size())) == text) return true;
    return false;
  }

  std::vector<Stop> stops;

 private:
  CellGrid shown_{};
};

// Home folder with drive folders A and B, removed when the test ends.
class SnapshotMachine {
 public:
  SnapshotMachine() : machine(backend, MakeHome()), console(machine) {
    for (const char* d : {"A", "B"}) std::filesystem::create_directories(machine.disk.Home() / d);
  }
  ~SnapshotMachine() {
    std::error_code ec;
    std::filesystem::remove_all(machine.disk.Home(), ec);
  }
  SnapshotMachine(const SnapshotMachine&) = delete;
  SnapshotMachine& operator=(const SnapshotMachine&) = delete;

  SnapshotBackend backend;
  Machine machine;
  Console console;

 private:
  static std::filesystem::path MakeHome() {
    static std::atomic<int> counter{0};
    auto p = std::filesystem::temp_directory_path() /
             ("kvsnap-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
  }
};
