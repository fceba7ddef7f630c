// The print programs' shared places: the file prompt, the run of cards and
// the notices. Every reason shown waits for a key.
#include "outside/print_session.h"

#include "forms/directory_listing.h"
#include "format/number_format.h"
#include "recovery/recovery_tables.h"
#include "common/startup.h"
#include "datafile/data_file.h"

namespace {

constexpr std::size_t kEntriesPerRow = 4;
constexpr std::size_t kListingRows = 10;
constexpr int kListingTop = 7;
constexpr int kNameWidth = 12;
constexpr int kMessageWidth = 76;
constexpr int kNoticeWidth = 47;

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

int LiveRecords(const RecordTable& table) {
  int live = 0;
  for (int k = 1; k <= table.Count(); ++k) live += table.At(k).IsEmpty() ? 0 : 1;
  return live;
}

std::string Fit(const std::string& text, int width) {
  std::string out = text.substr(0, static_cast<std::size_t>(width));
  out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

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
    if (next != SidePlace::kStopped && next != SidePlace::kDone) return place(next);
    RunNotice();
    return SidePlace::kLeave;
  });
  return "KVMENU";
}

void PrintSession::Start() {
  TakeStartupSteps(m, startup::kSide);
  con.Print("~X:L=KORVELL/");
  con.ShowCursor(false);
  recovery_.Install(&handler_);
}

void PrintSession::Notice(const std::string& first, const std::string& second) {
  con.ShowCursor(false);
  con.Print("~X:S=SIDEBOX,(15,1),(22,51),(9,15)/");
  con.Color(15, 1);
  con.TextAt(11, 17, Fit(first, kNoticeWidth));
  con.TextAt(12, 17, Fit(second, kNoticeWidth));
  m.keyboard.Wait();
}

void PrintSession::FileMessage(const std::string& first, const std::string& second) {
  fileMessage_[0] = first;
  fileMessage_[1] = second;
  con.Color(14, 0);
  con.TextAt(22, 3, Fit(first, kMessageWidth));
  con.TextAt(23, 3, Fit(second, kMessageWidth));
}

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
    con.TextAt(19, 26, Fit(name, kNameWidth));
    if (outcome.how == EditEnd::kOwnKey || name.empty()) {
      FileMessage("", "");
      return false;
    }
    fileName_ = name;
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

void PrintSession::ShowProgress(int card) {
  con.Color(15, 1);
  con.TextAt(12, 33, Fit(NumberText(card), 6));
  con.TextAt(12, 46, Fit(NumberText(count_), 6));
}

// Keys typed during a card are looked at once it is done; only Esc means
// anything, so the others before it are simply taken away.
bool PrintSession::EscTyped() {
  while (const auto k = m.keyboard.Typed())
    if (*k == keys::kEsc) return true;
  return false;
}

int PrintSession::PrintCards(int count, const std::function<CardBytes(int)>& card) {
  count_ = count;
  printed_ = 0;
  unfinished_ = 0;
  m.printer.DropJob();
  con.ShowCursor(false);
  con.Print("~X:S=SIDEBOX,(1,1),(7,51),(10,15)/");
  for (int k = 1; k <= count; ++k) {
    if (k > 1 && EscTyped()) return printed_;
    ShowProgress(k);
    unfinished_ = k;
    for (const std::string& line : card(k)) recovery_.Step(side_steps::kPrintLine, [&] { m.printer.Write(line); });
    recovery_.Step(side_steps::kEndJob, [&] { m.printer.EndJob(); });
    unfinished_ = 0;
    printed_ = k;
  }
  return printed_;
}

void PrintSession::RunNotice() {
  // A card left half done at the printer prompt is not sent on.
  m.printer.DropJob();
  const std::string tally = NumberText(printed_) + " OF" + NumberText(count_) + " CARDS PRINTED.";
  // A stop at the printer prompt before any run began is no run done.
  if (count_ > 0 && printed_ == count_) {
    Notice("PRINTING DONE.", tally);
  } else if (unfinished_ > 0) {
    Notice("PRINTING STOPPED; CARD" + NumberText(unfinished_) + " IS UNFINISHED.", tally);
  } else {
    Notice("PRINTING STOPPED WITH ESC.", tally);
  }
}
