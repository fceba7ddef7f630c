// Times one hand-over on a real pseudo-terminal: exec of KVMENU with an
// inherited resident state until its first full screen is on the terminal,
// against a minimal ncurses program drawing one full colour screen, in the
// same run, trials interleaved. Prints the medians, their ratio and the
// peak memory of KVMENU.
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <string>
#include <vector>

#include "common/common_state.h"
#include "platform/resident_state.h"
#include "platform/terminal/resident_transfer.h"

namespace fs = std::filesystem;

namespace {

struct Trial {
  double seconds;
  long maxRssKb;
};

// Runs `argv` on a fresh 80x25 pty in `dir` until `marker` has appeared in
// what it writes to the terminal.
Trial Time(const std::vector<std::string>& argv, const fs::path& dir, const std::string& marker,
           const ResidentState* state) {
  struct winsize ws {};
  ws.ws_row = 25;
  ws.ws_col = 80;
  int master = -1;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid < 0) {
    std::perror("forkpty");
    std::exit(1);
  }
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    setenv("TERM", "xterm-256color", 1);
    // Both programs start in the UTF-8 locale a user's terminal has.
    setenv("LANG", "C.UTF-8", 1);
    // Made in the child, so that it stays open across the exec below.
    std::optional<HandOverFile> handOver;
    if (state) handOver.emplace(*state);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  std::string seen;
  char buf[65536];
  double seconds = -1;
  for (;;) {
    struct pollfd p {
      master, POLLIN, 0
    };
    if (poll(&p, 1, 10000) <= 0) break;
    const ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;
    seen.append(buf, static_cast<std::size_t>(n));
    if (seen.find(marker) != std::string::npos) {
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      break;
    }
  }
  kill(pid, SIGTERM);
  // Drain so the child can finish writing its restore sequence.
  for (int i = 0; i < 50; ++i) {
    struct pollfd p {
      master, POLLIN, 0
    };
    if (poll(&p, 1, 20) <= 0) break;
    if (read(master, buf, sizeof buf) <= 0) break;
  }
  int status = 0;
  struct rusage ru {};
  wait4(pid, &status, 0, &ru);
  close(master);
  if (seconds < 0) {
    std::fprintf(stderr, "%s never showed \"%s\"\n", argv[0].c_str(), marker.c_str());
    std::exit(1);
  }
  return {seconds, ru.ru_maxrss};
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s BUILD_DIR [TRIALS]\n", argv[0]);
    return 2;
  }
  const fs::path build = fs::absolute(argv[1]);
  const int trials = argc > 2 ? std::atoi(argv[2]) : 31;
  const fs::path work = fs::temp_directory_path() / ("kv-handover-" + std::to_string(getpid()));
  fs::create_directories(work / "B" / "MAIL");
  std::ofstream(work / "CONFIG.DRV", std::ios::binary) << "\"B\",\"MAIL\"\r\n";

  // A return to KVMENU as any program of the suite hands it over.
  ResidentState state;
  CommonState common(state.common);
  common.MenuStarted() = kMenuStartedMarker;
  common.DataDrive() = "B";
  common.DataPath() = "MAIL";
  for (int f : {13, 14, 16, 17, 67}) common.Field(f) = "NO";
  state.library = "KORVELL";


  std::vector<double> suite, minimal;
  long peakKb = 0;
  for (int i = 0; i < trials; ++i) {
    const Trial s = Time({(build / "bin" / "KVMENU").string()}, work, "B:\\MAIL\\", &state);

    const Trial m = Time({(build / "bench" / "minimal_screen").string()}, work, "MINIMAL SCREEN DRAWN", nullptr);
    suite.push_back(s.seconds);
    minimal.push_back(m.seconds);
    peakKb = std::max(peakKb, s.maxRssKb);
  }
  fs::remove_all(work);
  const double ms = Median(suite) * 1000, mm = Median(minimal) * 1000;
  std::printf("hand-over to KVMENU, first screen drawn: median %.2f ms over %d trials\n", ms, trials);
  std::printf("minimal ncurses full screen:           median %.2f ms\n", mm);
  std::printf("ratio: %.2f (budget 1.5)\n", ms / mm);
  std::printf("KVMENU peak memory: %.1f MB (budget 6 MB)\n", peakKb / 1024.0);
  return 0;
}
