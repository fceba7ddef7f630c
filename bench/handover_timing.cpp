// The suite on a real pseudo-terminal against a minimal ncurses program
// (minimal_screen) showing the very same screens, trials interleaved, in
// one run: bytes of a typed character and of a bar move, the first screen
// from the shell, a hand-over to the next program's first screen, and the
// time from a key to the first byte of its answer. The screens for the
// reference come from running the same programs on the test machine.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/pty_session.h"
#include "common/common_state.h"
#include "menu/menu_program.h"
#include "notes/notes_program.h"
#include "platform/resident_state.h"
#include "platform/screen/cp437.h"
#include "platform/terminal/colour_map.h"
#include "platform/virtual/virtual_machine.h"
#include "tests/support/program_run.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kConfig = "\"B\",\"MAIL\"\r\n";

void Workspace(const fs::path& home) {
  fs::create_directories(home / "B" / "MAIL");
  std::ofstream(home / "CONFIG.DRV", std::ios::binary) << kConfig;
}

// A return to KVMENU as any program of the suite hands it over.
ResidentState ReturnToMenu() {
  ResidentState state;
  CommonState common(state.common);
  common.MenuStarted() = kMenuStartedMarker;
  common.DataDrive() = "B";
  common.DataPath() = "MAIL";
  for (int f : {13, 14, 16, 17, 67}) common.Field(f) = "NO";
  state.library = "KORVELL";
  return state;
}

// The screen a program shows once `keys` are typed, on the test machine,
// and the state it hands over if it does.
struct Shown {
  Display display;
  ResidentState handedOver;
};

template <class Run>
Shown ShowAfter(Run run, const ResidentState* state, const std::vector<Key>& keys) {
  VirtualMachine vm;
  Workspace(vm.home());
  if (state) vm.machine.Restore(*state);
  for (const Key& k : keys) vm.backend.Press(k);
  RunToEnd([&] { return run(vm.machine); });
  return {vm.machine.display, vm.machine.Capture()};
}

void WriteScenes(const fs::path& path, const std::vector<Display>& screens) {
  std::ofstream out(path, std::ios::binary);
  auto put32 = [&](std::int32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  put32(static_cast<std::int32_t>(screens.size()));
  for (const Display& d : screens) {
    put32(d.Row());
    put32(d.Col());
    put32(d.CursorVisible() ? 1 : 0);
    for (const Cell& c : d.Cells()) {
      const TerminalStyle s = StyleFor(c.fg, c.bg, 256);
      const char32_t cp = kCp437ToUnicode[c.ch] < 0x20 ? U' ' : kCp437ToUnicode[c.ch];
      const std::uint32_t u = cp;
      out.write(reinterpret_cast<const char*>(&u), 4);
      const char rest[3] = {static_cast<char>(s.fg), static_cast<char>(s.bg), static_cast<char>(s.blink ? 1 : 0)};
      out.write(rest, 3);
    }
  }
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

struct Figures {
  std::vector<double> firstScreen, handOver, keyToByte, typedColourBytes, typedSameBytes, rubOutBytes, barBytes;
};

void Report(const char* what, const std::vector<double>& ours, const std::vector<double>& ref, double scale,
            const char* unit, const char* goal) {
  const double o = Median(ours) * scale, r = Median(ref) * scale;
  std::printf("%-40s %8.2f %s   ncurses %8.2f %s   ratio %.2f  (%s)\n", what, o, unit, r, unit, r > 0 ? o / r : 0.0,
              goal);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s BUILD_DIR [TRIALS]\n", argv[0]);
    return 2;
  }
  const fs::path build = fs::absolute(argv[1]);
  const int trials = argc > 2 ? std::atoi(argv[2]) : 31;
  const fs::path work = fs::temp_directory_path() / ("kv-terminal-" + std::to_string(getpid()));
  Workspace(work);

  // The screens: KVMENU from the shell and on a return, its bar one row
  // down, KVNOTES as handed over to and its editor with two letters typed.
  const ResidentState back = ReturnToMenu();
  const Shown shellMenu = ShowAfter(RunMenu, nullptr, {});
  const Shown menu = ShowAfter(RunMenu, &back, {});
  const Shown menuDown = ShowAfter(RunMenu, &back, {keys::kDown});
  const Shown toNotes = ShowAfter(RunMenu, &back, {Key::Char('\r')});
  const ResidentState notesState = toNotes.handedOver;
  const Shown notes = ShowAfter(RunNotes, &notesState, {});
  const Shown editor = ShowAfter(RunNotes, &notesState, {Key::Char('\r')});
  const Shown typedA = ShowAfter(RunNotes, &notesState, {Key::Char('\r'), Key::Char('A')});
  const Shown typedB = ShowAfter(RunNotes, &notesState, {Key::Char('\r'), Key::Char('A'), Key::Char('B')});
  const Shown rubbed = ShowAfter(RunNotes, &notesState, {Key::Char('\r'), Key::Char('A'), Key::Char('B'), Key::Char(8)});
  WriteScenes(work / "shell.scn", {shellMenu.display});
  WriteScenes(work / "menu.scn", {menu.display, menuDown.display});
  WriteScenes(work / "notes.scn", {notes.display});
  WriteScenes(work / "editor.scn", {editor.display, typedA.display, typedB.display, rubbed.display});

  const std::string kvmenu = (build / "bin" / "KVMENU").string();
  const std::string kvnotes = (build / "bin" / "KVNOTES").string();
  const std::string reference = (build / "bench" / "minimal_screen").string();
  auto scene = [&](const char* name) { return (work / name).string(); };

  Figures ours, ref;
  long peakKb = 0;
  for (int i = 0; i < trials; ++i) {
    {  // The first screen from the shell.
      PtySession s({kvmenu}, work, nullptr);
      ours.firstScreen.push_back(s.Collect(s.Started()).last);
      peakKb = std::max(peakKb, s.Stop());
      fs::remove(work / "B" / "INTAL");
    }
    {
      PtySession s({reference, scene("shell.scn")}, work, nullptr);
      ref.firstScreen.push_back(s.Collect(s.Started()).last);
    }
    {  // The bar one row down, then a hand-over to KVNOTES's first screen.
      PtySession s({kvmenu}, work, &back);
      s.Collect(s.Started());
      ours.barBytes.push_back(static_cast<double>(s.Type("\033[B").bytes));
      s.Type("\033[A");
      ours.handOver.push_back(s.Type("\r").last);
    }
    {
      PtySession s({reference, scene("menu.scn")}, work, nullptr);
      s.Collect(s.Started());
      ref.barBytes.push_back(static_cast<double>(s.Type("\033[B").bytes));
    }
    {
      PtySession s({reference, scene("menu.scn"), "--exec", scene("notes.scn")}, work, nullptr);
      s.Collect(s.Started());
      ref.handOver.push_back(s.Type("\r").last);
    }
    {  // Two characters typed into the first line of the card message.
      PtySession s({kvnotes}, work, &notesState);
      s.Collect(s.Started());
      s.Type("\r");
      const Output a = s.Type("A");
      const Output b = s.Type("B");
      ours.rubOutBytes.push_back(static_cast<double>(s.Type("\x7f").bytes));
      ours.typedColourBytes.push_back(static_cast<double>(a.bytes));
      ours.typedSameBytes.push_back(static_cast<double>(b.bytes));
      ours.keyToByte.push_back(a.first);
      ours.keyToByte.push_back(b.first);
    }
    {
      PtySession s({reference, scene("editor.scn")}, work, nullptr);
      s.Collect(s.Started());
      const Output a = s.Type("A");
      const Output b = s.Type("B");
      ref.rubOutBytes.push_back(static_cast<double>(s.Type("\x7f").bytes));
      ref.typedColourBytes.push_back(static_cast<double>(a.bytes));
      ref.typedSameBytes.push_back(static_cast<double>(b.bytes));
      ref.keyToByte.push_back(a.first);
      ref.keyToByte.push_back(b.first);
    }
  }
  fs::remove_all(work);
  std::printf("medians over %d interleaved trials, xterm-256color, 80x25\n", trials);
  // The editor draws the line's 27 dots with its first character: that
  // one is the colour set, the character, the dots and a move back.
  Report("first character, colour set, line drawn", ours.typedColourBytes, ref.typedColourBytes, 1, "B ",
         "goal <= 12 B + the dots");
  Report("next character, colour unchanged", ours.typedSameBytes, ref.typedSameBytes, 1, "B ", "goal <= 2 B");
  Report("Backspace", ours.rubOutBytes, ref.rubOutBytes, 1, "B ", "");
  Report("menu bar moved one row", ours.barBytes, ref.barBytes, 1, "B ", "goal <= 90 B");
  Report("first screen from the shell", ours.firstScreen, ref.firstScreen, 1000, "ms", "goal ratio <= 0.9");
  Report("hand-over to the next first screen", ours.handOver, ref.handOver, 1000, "ms", "goal ratio <= 0.9");
  Report("keystroke to first byte", ours.keyToByte, ref.keyToByte, 1000, "ms", "goal <= 0.3 ms");
  std::printf("KVMENU peak memory: %.1f MB\n", peakKb / 1024.0);
  return 0;
}
