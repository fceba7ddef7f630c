// ncurses only draws here: it never reads a key (keypad off, no getch), so
// the decoder sees every byte the terminal sends and is the only key logic.
#include "platform/terminal/terminal_backend.h"

#include <array>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <langinfo.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "platform/screen/cp437.h"
#include "platform/terminal/colour_map.h"

namespace {

constexpr const char* kSizeRequest = "Please make this window at least 80 columns by 25 rows";
// xterm's request to resize the window to 25 rows of 80 columns.
constexpr const char* kResizeRequest = "\033[8;25;80t";
// The window title (OSC 2), which every common terminal and tmux show
// outside the cells: "CAPS" while Caps Lock is on, empty when it goes off.
constexpr const char* kCapsTitle = "\033]2;CAPS\007";
constexpr const char* kEmptyTitle = "\033]2;\007";

// The glyphs are Unicode; a terminal set up for another character set
// shows them as well as its locale can, but try UTF-8 first.
void ChooseUtf8Locale() {
  std::setlocale(LC_ALL, "");
  const std::string codeset = nl_langinfo(CODESET);
  if (codeset == "UTF-8") return;
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "en_US.UTF-8");
}

std::string Capability(const char* name) {
  const char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
  return s;
}

}  // namespace

TerminalBackend::TerminalBackend() {
  ChooseUtf8Locale();
  screen_ = newterm(nullptr, stdout, stdin);
  if (!screen_) {
    const char* term = std::getenv("TERM");
    throw std::runtime_error(std::string("cannot use this terminal (TERM=") + (term ? term : "") + ")");
  }
  set_term(screen_);
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);
  // Ctrl+S, Ctrl+Q, Ctrl+V and Ctrl+O reach the program as keys instead of
  // stopping output or quoting the next key.
  termios modes{};
  if (::tcgetattr(STDIN_FILENO, &modes) == 0) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    modes.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    def_prog_mode();
  }
  if (has_colors() && start_color() == OK) colours_ = COLORS;
  leaveSequence_ = Capability("sgr0") + Capability("op") + Capability("cnorm") + Capability("rmcup");
  guard_.SetLeaveSequence(leaveSequence_);
}

TerminalBackend::~TerminalBackend() {
  if (!screen_) return;
  endwin();
  delscreen(screen_);
  guard_.ScreenClosed();
  // Leaving the suite: the title no longer stands for anything.
  if (capsShown_) {
    std::fputs(kEmptyTitle, stdout);
    std::fflush(stdout);
  }
}

bool TerminalBackend::BigEnough() const { return LINES >= kScreenRows && COLS >= kScreenCols; }

// Written straight to the terminal between two screen updates, so that it
// never lands inside one of ncurses' sequences.
void TerminalBackend::ShowTitle() {
  capsShown_ = capsWanted_;
  const std::string title = capsShown_ ? kCapsTitle : kEmptyTitle;
  std::size_t done = 0;
  while (done < title.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, title.data() + done, title.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  guard_.SetLeaveSequence(capsShown_ ? leaveSequence_ + kEmptyTitle : leaveSequence_);
}

void TerminalBackend::Present(const Display& display) {
  if (guard_.TakeResize()) HandleResize();
  if (capsWanted_ != capsShown_) ShowTitle();
  if (presented_ && display.Version() == version_) return;
  presented_ = true;
  version_ = display.Version();
  latest_ = display.Cells();
  cursorRow_ = display.Row();
  cursorCol_ = display.Col();
  cursorVisible_ = display.CursorVisible();
  Paint(false);
}

void TerminalBackend::Paint(bool full) {
  if (!BigEnough()) {
    PaintSizeRequest();
    return;
  }
  if (!paintedValid_) full = true;
  // Cells go to ncurses a row segment at a time: copying a run of ready
  // cells costs a fraction of adding them one by one.
  std::array<cchar_t, kScreenCols> run{};
  for (int r = 0; r < kScreenRows; ++r) {
    int runStart = -1;
    int runLength = 0;
    auto flush = [&] {
      if (runLength > 0) mvadd_wchnstr(r, runStart, run.data(), runLength);
      runStart = -1;
      runLength = 0;
    };
    for (int c = 0; c < kScreenCols; ++c) {
      const std::size_t i = static_cast<std::size_t>(r * kScreenCols + c);
      const Cell& cell = latest_[i];
      if (!full && painted_[i] == cell) {
        flush();
        continue;
      }
      const TerminalStyle style = StyleFor(cell.fg, cell.bg, colours_);
      attr_t attrs = A_NORMAL;
      if (style.bold) attrs |= A_BOLD;
      if (style.blink) attrs |= A_BLINK;
      if (style.reverse) attrs |= A_REVERSE;
      short pair = 0;
      if (style.fg >= 0) {
        short& slot = pairs_[static_cast<std::size_t>(style.fg)][static_cast<std::size_t>(style.bg)];
        if (slot == 0 && nextPair_ < COLOR_PAIRS && init_extended_pair(nextPair_, style.fg, style.bg) == OK)
          slot = static_cast<short>(nextPair_++);
        pair = slot;  // when the terminal has run out of pairs: its default colours
      }
      const wchar_t glyph[2] = {static_cast<wchar_t>(kCp437ToUnicode[cell.ch]), L'\0'};
      if (runStart < 0) runStart = c;
      setcchar(&run[static_cast<std::size_t>(runLength++)], glyph, attrs, pair, nullptr);
      painted_[i] = cell;
    }
    flush();
  }
  paintedValid_ = true;
  const int wantCursor = cursorVisible_ ? 1 : 0;
  if (wantCursor != cursorShown_) {
    curs_set(wantCursor);
    cursorShown_ = wantCursor;
  }
  move(cursorRow_ - 1, cursorCol_ - 1);
  refresh();
}

void TerminalBackend::PaintSizeRequest() {
  if (!askedToResize_) {
    askedToResize_ = true;
    putp(kResizeRequest);
  }
  erase();
  mvaddnstr(0, 0, kSizeRequest, std::max(COLS, 1));
  curs_set(0);
  cursorShown_ = 0;
  paintedValid_ = false;
  refresh();
}

void TerminalBackend::HandleResize() {
  winsize ws{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
    resizeterm(ws.ws_row, ws.ws_col);
  paintedValid_ = false;
  clearok(curscr, TRUE);
  if (presented_) Paint(true);
}

void TerminalBackend::ReadAvailable() {
  char buf[256];
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n > 0) {
      pending_.Push(std::string_view(buf, static_cast<std::size_t>(n)));
      lastInput_ = Now();
      return;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return;
    throw std::runtime_error("the terminal has gone");
  }
}

void TerminalBackend::WaitForInput(double seconds) {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {guard_.ResizeFd(), POLLIN, 0}};
  const int ms = static_cast<int>(std::ceil(std::max(0.0, seconds) * 1000.0));
  const int n = ::poll(fds, 2, ms);
  if (n < 0) {
    if (errno == EINTR) return;
    throw std::runtime_error("cannot wait for the keyboard");
  }
  if (fds[1].revents != 0 && guard_.TakeResize()) HandleResize();
  if (fds[0].revents != 0) ReadAvailable();
}

std::optional<Key> TerminalBackend::ReadKey(double waitSeconds) {
  const double deadline = Now() + waitSeconds;
  // Even a look that does not wait reads what the terminal has already.
  bool looked = false;
  for (;;) {
    if (auto key = decoder_.Next(pending_, Now() - lastInput_)) return key;
    const double now = Now();
    if (now >= deadline && looked) return std::nullopt;
    looked = true;
    double wait = deadline - now;
    // A sequence begun and not finished is decided once the delay is over.
    if (!pending_.Empty()) wait = std::min(wait, lastInput_ + KeyDecoder::kEscDelay - now + 0.001);
    WaitForInput(wait);
  }
}

void TerminalBackend::DiscardKeys() {
  pending_.Clear();
  for (;;) {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    if (::poll(&fd, 1, 0) <= 0 || (fd.revents & POLLIN) == 0) return;
    char buf[256];
    if (::read(STDIN_FILENO, buf, sizeof buf) <= 0) return;
  }
}

// The terminal has no speaker of its own; the bell is the nearest thing,
// and writing it never waits for a tone's length.
void TerminalBackend::StartTone(int, int, bool) { beep(); }

double TerminalBackend::Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Keys typed meanwhile stay unread in the terminal's buffer; a resize is
// still drawn during a long pause.
void TerminalBackend::Sleep(double seconds) {
  const double deadline = Now() + seconds;
  for (double left = seconds; left > 0; left = deadline - Now()) {
    pollfd fd{guard_.ResizeFd(), POLLIN, 0};
    const int ms = static_cast<int>(std::ceil(left * 1000.0));
    if (::poll(&fd, 1, ms) > 0 && guard_.TakeResize()) HandleResize();
  }
}

void TerminalBackend::PrepareForExec() {
  refresh();
  guard_.PrepareForExec();
}

void TerminalBackend::ResumeAfterFailedExec() {
  guard_.ResumeAfterFailedExec();
  reset_prog_mode();
}
