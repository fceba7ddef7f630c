// The print programs' shared places: the file prompt, the notices and the
// questions. Every reason shown waits for a key.
#include "outside/print_session.h"

#include "forms/directory_listing.h"
#include "format/number_format.h"
#include "recovery/recovery_tables.h"
#include "common/startup.h"
#include "datafile/data_file.h"

namespace {

// With more than ten rows to show, eight rows of four names stay and the last two rows hold the
// count of the rest and the free space, so the listing ends at row 16, above the name field on row
// 19.
constexpr std::size_t kEntriesPerRow = 4;
constexpr std::size_t kListingRows = 10;
constexpr int kListingTop = 7;
constexpr int kNameWidth = 12;
constexpr int kMessageWidth = 76;
constexpr int kNoticeWidth = 47;
constexpr std::size_t kAskLines = 4;
// From column 25 these 39 characters end at column 63, the same right edge as the 47 of
// kNoticeWidth from column 17.
constexpr int kAnswerWidth = 39;

// Strips blanks only, not tabs. "  AB " has its first letter at 2 and its last at 3, so two
// characters are taken; a text of blanks alone gives an empty string.
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

int LiveRecords(const RecordTable& table) {
  int live = 0;
  // Records are numbered from 1, so the loop includes Count() itself.
  for (int k = 1; k <= table.Count(); ++k) live += table.At(k).IsEmpty() ? 0 : 1;
  return live;
}

// The width must not be negative, because the cast would turn it into a huge length. Fit("12", 4)
// gives "12" and two blanks.
std::string Fit(const std::string& text, int width) {
  std::string out = text.substr(0, static_cast<std::size_t>(width));
  out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

// The context lambdas capture `this` and read the prefixes and the file name only when called, so
// they follow later changes. For the same reason the session must stay at one address while
// recovery_ is in use.
PrintSession::PrintSession(Machine& machine)
    : m(machine),
      con(machine),
      state(machine.common),
      handler_(recovery_tables::SideMain({.filePrompt = static_cast<int>(SidePlace::kFilePrompt),
                                          .stopped = static_cast<int>(SidePlace::kStopped),
                                          .leave = static_cast<int>(SidePlace::kLeave)})),
      recovery_(con, RecoveryContext{.drivePrefix = [this] { return state.DrivePrefix(); },
                                     .directoryPrefix = [this] { return state.DirectoryPrefix(); },
                                     .fileName = [this] { return fileName_; }}) {}

std::string PrintSession::Run(const std::function<SidePlace(SidePlace)>& place) {
  RunPlaces(SidePlace::kStart, SidePlace::kLeave, [&](SidePlace next) {
    // The caller's `place` never sees kStopped or kDone: both end in the closing notice and then
    // leave, whichever program is running.
    if (next != SidePlace::kStopped && next != SidePlace::kDone) return place(next);
    RunNotice();
    return SidePlace::kLeave;
  });
  return "KVMENU";
}

// Both programs call this first in their kStart place, before they draw or check anything.
void PrintSession::Start() {
  TakeStartupSteps(m, startup::kSide);
  con.Print("~X:L=KORVELL/");
  con.ShowCursor(false);
  recovery_.Install(&handler_);
}

void PrintSession::Notice(const std::string& first, const std::string& second, const std::string& third) {
  con.ShowCursor(false);
  con.Print("~X:S=SIDEBOX,(15,1),(22,51),(9,15)/");
  con.Color(15, 1);
  con.TextAt(11, 17, Fit(first, kNoticeWidth));
  con.TextAt(12, 17, Fit(second, kNoticeWidth));
  con.TextAt(13, 17, Fit(third, kNoticeWidth));
  // The key is dropped here, so it can't count as the answer to a later prompt.
  m.keyboard.Wait();
}

bool PrintSession::Ask(const std::vector<std::string>& lines, const std::string& enter, const std::string& esc) {
  con.ShowCursor(false);
  con.Print("~X:S=SIDEASK,(1,1),(9,51),(9,15)/");
  con.Color(15, 1);
  // All four rows are written even for a shorter question, with blanks for the absent lines. Lines
  // after the fourth are not shown.
  for (std::size_t i = 0; i < kAskLines; ++i)
    con.TextAt(10 + static_cast<int>(i), 17, Fit(i < lines.size() ? lines[i] : "", kNoticeWidth));
  con.TextAt(15, 25, Fit(enter, kAnswerWidth));
  con.TextAt(16, 25, Fit(esc, kAnswerWidth));
  return EnterOrEsc();
}

// The heading takes one of the four rows of Ask, which leaves room for three parts. KVSIDE1 passes
// at most two and KVSIDE2 at most three; a fourth would go unseen.
bool PrintSession::GoOnWithUnconfirmed(const std::vector<std::string>& parts) {
  if (parts.empty()) return true;
  std::vector<std::string> lines{"NOT CONFIRMED (ITS FLAG ON THE MENU IS NO):"};
  for (const std::string& part : parts) lines.push_back("    " + part);
  return Ask(lines, parts.size() == 1 ? "PRINT IT AS IT STANDS" : "PRINT THEM AS THEY STAND",
             "BACK TO THE MAIN MENU");
}

void PrintSession::FileMessage(const std::string& first, const std::string& second) {
  // The text is kept as well as drawn because ChooseDataFile repaints its whole screen on each
  // turn and then puts the kept message back.
  fileMessage_[0] = first;
  fileMessage_[1] = second;
  con.Color(14, 0);
  con.TextAt(22, 3, Fit(first, kMessageWidth));
  con.TextAt(23, 3, Fit(second, kMessageWidth));
}

// Each turn repaints the screen, lists the folder and asks for a name. A file without live records
// leads to another turn with the reason shown; only a blank name, an own key or a usable file ends
// the loop.
bool PrintSession::ChooseDataFile(const std::string& purpose, RecordTable& table) {
  for (;;) {
    con.ShowCursor(false);
    con.Print("~X:S=SIDEFILE/");
    con.Color(14, 0);
    con.TextAt(3, 3, Fit(purpose, kMessageWidth));
    con.Color(15, 0);
    con.TextAt(6, 3, state.DataAddress());
    std::vector<DirEntry> entries;
    std::uint64_t free = 0;
    // Both disk calls share one step, so a failure in either carries the number of kListing. In
    // DOS the pattern "*." stands for names without an extension.
    recovery_.Step(side_steps::kListing, [&] {
      entries = m.disk.List(state.DataAddress() + "*.");
      free = m.disk.FreeBytes(state.DataAddress());
    });
    std::vector<std::string> rows = ListingRows(entries, free, kEntriesPerRow);
    if (rows.size() > kListingRows) {
      // The free space stays last; the names that do not fit are counted.
      const std::size_t shown = (kListingRows - 2) * kEntriesPerRow;
      const std::string freeRow = rows.back();
      rows.resize(kListingRows - 2);
      // The count is of names, not rows: with 40 entries, 32 stay on the screen and 8 are
      // reported.
      rows.push_back("AND" + NumberText(static_cast<long>(entries.size() - shown)) + " MORE NAMES");
      rows.push_back(freeRow);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) con.TextAt(kListingTop + static_cast<int>(i), 3, rows[i]);
    FileMessage(fileMessage_[0], fileMessage_[1]);

    con.Color(15, 0);
    con.TextAt(19, 26, std::string(kNameWidth, '.'));
    FieldEditor editor(con, editor_variants::kSide);
    int endFlag = 0;
    const EditOutcome outcome = editor.Edit(19, 26, kNameWidth, endFlag, answer_);
    con.ShowCursor(false);
    const std::string name = Trimmed(answer_);
    // Writing the trimmed name at full field width also wipes the dots left over from the empty
    // field.
    con.TextAt(19, 26, Fit(name, kNameWidth));
    if (outcome.how == EditEnd::kOwnKey || name.empty()) {
      FileMessage("", "");
      return false;
    }
    // Set before the read, so that the recovery context already has this name if the step fails.
    fileName_ = name;
    // The file is read into a local table, so the caller's table stays as it was until the file
    // has shown at least one live record.
    RecordTable read;
    read.SetFileName(name);
    recovery_.Step(side_steps::kReadFile, [&] { ReadDataFile(m.disk, state.FullName(name), read); });
    const int live = LiveRecords(read);
    if (live == 0) {
      FileMessage(state.FullName(name) + " HOLDS NO LIVE RECORDS: NOTHING TO PRINT.", "");
      continue;
    }
    table = std::move(read);
    FileMessage("", "");
    return true;
  }
}

bool PrintSession::EnterOrEsc() {
  for (;;) {
    const Key k = m.keyboard.Wait();
    if (k == keys::kEnter) return true;
    if (k == keys::kEsc) return false;
  }
}
