// Saves killed at random points: after every SIGKILL the file is the old
// one or the new one, whole, and no temporary outlives the next save.
// KV_CRASH_KILLS sets the kills for each kind (1000 by default).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "platform/disk/disk.h"
#include "tests/crash/save_kinds.h"

extern char** environ;

namespace fs = std::filesystem;

void PrintTo(const SaveKindInfo& info, std::ostream* os) { *os << info.name; }

namespace {

int Kills() {
  const char* v = std::getenv("KV_CRASH_KILLS");
  return v ? std::atoi(v) : 1000;
}

// One run of the driver, its stdout read line by line.
class Driver {
 public:
  Driver(const SaveKindInfo& info, const fs::path& home, long first, long saves) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::string firstText = std::to_string(first), savesText = std::to_string(saves), homeText = home;
    char* argv[] = {const_cast<char*>(KV_SAVE_DRIVER), const_cast<char*>(info.name), homeText.data(),
                    firstText.data(), savesText.data(), nullptr};
    const int rc = ::posix_spawn(&pid_, KV_SAVE_DRIVER, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    out_ = fds[0];
    if (rc != 0) throw std::runtime_error("cannot start " KV_SAVE_DRIVER);
  }
  ~Driver() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
    ::close(out_);
  }

  // The next line, or "" at the end of the output.
  std::string Line() {
    for (;;) {
      const auto nl = buffer_.find('\n');
      if (nl != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return line;
      }
      char b[256];
      const ssize_t n = ::read(out_, b, sizeof b);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return {};
      buffer_.append(b, static_cast<std::size_t>(n));
    }
  }

  // The last generation the driver reported in place, or `none`.
  long LastReported(long none) {
    long last = none;
    for (std::string line = Line(); !line.empty(); line = Line()) last = std::stol(line);
    return last;
  }

  void Kill() { ::kill(pid_, SIGKILL); }

  int Wait() {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string buffer_;
};

std::string Read(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

int Temporaries(const fs::path& folder) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().rfind(".kvtmp-", 0) == 0) ++n;
  return n;
}

class CrashDuringSave : public ::testing::TestWithParam<SaveKindInfo> {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/kv-crash.XXXXXX";
    ASSERT_NE(::mkdtemp(templ), nullptr);
    home_ = templ;
    fs::create_directories(home_ / "B" / "MAIL");
  }
  void TearDown() override { fs::remove_all(home_); }
  fs::path home_;
};

}  // namespace

TEST_P(CrashDuringSave, LeavesTheOldFileOrTheNewOneWholeAndNoTemporaryBehind) {
  const SaveKindInfo info = GetParam();
  Disk disk(home_);
  const fs::path file = disk.HostPath(info.dosPath);
  const fs::path folder = file.parent_path();
  const std::string pattern = info.kind == SaveKind::kConfig ? "*.*" : "B:\\MAIL\\*.*";
  const std::vector<std::string> listed = info.kind == SaveKind::kConfig
                                              ? std::vector<std::string>{"B", "CONFIG.DRV"}
                                              : std::vector<std::string>{fs::path(file).filename().string()};

  // A first run to its end puts a file in place and shows how long one
  // save takes here, so that the kills can be spread over whole saves.
  constexpr long kWarmUp = 20;
  const auto started = std::chrono::steady_clock::now();
  {
    Driver d(info, home_, 0, kWarmUp);
    ASSERT_EQ(d.Line(), "ready");
    ASSERT_EQ(d.LastReported(-1), kWarmUp - 1);
    ASSERT_EQ(d.Wait(), 0);
  }
  const auto perSave = (std::chrono::steady_clock::now() - started) / kWarmUp;
  const auto longest = std::chrono::duration_cast<std::chrono::microseconds>(perSave * 3);

  std::mt19937 rng(std::random_device{}());
  long inPlace = kWarmUp - 1;
  int oldWhole = 0, newWhole = 0, leftTemporary = 0, broken = 0;
  const int kills = Kills();
  for (int kill = 0; kill < kills; ++kill) {
    Driver d(info, home_, inPlace + 1, 0);
    ASSERT_EQ(d.Line(), "ready");
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % (longest.count() + 1)));
    d.Kill();
    d.Wait();
    const long reported = d.LastReported(inPlace);
    const std::string bytes = Read(file);
    if (bytes == SavedBytes(info.kind, reported)) {
      ++(reported == inPlace ? oldWhole : newWhole);
      inPlace = reported;
    } else if (bytes == SavedBytes(info.kind, reported + 1)) {
      // Killed after the rename and before it could say so.
      ++newWhole;
      inPlace = reported + 1;
    } else {
      ADD_FAILURE() << "kill " << kill << ": " << bytes.size() << " bytes are neither generation " << reported
                    << " nor " << reported + 1;
      if (++broken > 5) break;
    }
    // The one save that was killed may leave its temporary; the next save
    // removes it, so there is never more than one.
    const int temporaries = Temporaries(folder);
    leftTemporary += temporaries > 0;
    EXPECT_LE(temporaries, 1) << "kill " << kill;
    std::vector<std::string> names;
    for (const auto& e : disk.List(pattern)) names.push_back(e.name);
    EXPECT_EQ(names, listed) << "kill " << kill;
  }
  {
    Driver d(info, home_, inPlace + 1, 1);
    ASSERT_EQ(d.Line(), "ready");
    EXPECT_EQ(d.LastReported(-1), inPlace + 1);
    EXPECT_EQ(d.Wait(), 0);
  }
  EXPECT_EQ(Temporaries(folder), 0) << "the next save removed what the killed one left";
  EXPECT_EQ(Read(file), SavedBytes(info.kind, inPlace + 1));
  std::cout << info.name << ": " << kills << " kills, whole files after all " << oldWhole + newWhole << " ("
            << oldWhole << " old, " << newWhole << " new), " << leftTemporary
            << " kills mid-save left a temporary, " << inPlace + 1 << " saves in place\n";
}

INSTANTIATE_TEST_SUITE_P(EachKind, CrashDuringSave, ::testing::ValuesIn(kSaveKinds),
                         [](const auto& info) { return std::string(info.param.name); });
