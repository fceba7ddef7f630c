// KVNOTES's places in the order the user meets them: the menu, an editing
// pass over one message, loading and saving a message file, the way back.
#include "notes/notes_program.h"

#include <cstdint>
#include <vector>

#include "common/bar_menu.h"
#include "common/directory_listing.h"
#include "common/disk_checks.h"
#include "common/number_format.h"
#include "common/recovery_tables.h"
#include "common/startup.h"
#include "platform/dos_error.h"

namespace {

const BarMenu kMessageMenu{
    {
        {"ENTER A NEW POST CARD MESSAGE....", 9, 31},
        {"ENTER A NEW REPLY MESSAGE.......", 11, 31},
        {"LOAD MESSAGE FROM THE DISK FILES.", 13, 31},
        {"SAVE MESSAGE TO THE DISK FILE....", 15, 31},
        {"RETURN TO THE MAIN POSTCARD MENU.", 17, 31},
    },
    BarDirection::kVertical,
    15,
    1,
    {},
};

constexpr const char* kMenuScreen = "~X:S=POSTMENU/";
constexpr const char* kMessageScreen = "~X:S=MESSAGE/";
constexpr const char* kExtension = ".MSG";

constexpr int kLines = 21;
constexpr int kLineColumn = 21;
constexpr int kNameRow = 21;
constexpr int kNameColumn = 58;
constexpr int kNameWidth = 8;

int LineWidth(int n) { return n == 1 ? 28 : 55; }
int LineRow(int n) { return n + 2; }

// Step numbers shown in the error line: one block per file operation, one
// step for every line read or written, so a retry repeats only that line.
constexpr int kProbeStep = 90;
constexpr int kListStep = 100;
constexpr int kOpenReadStep = 110;
constexpr int kReadCountStep = 111;
constexpr int kReadLineStep = 112;  // 112-153
constexpr int kOpenWriteStep = 210;
constexpr int kWriteCountStep = 211;
constexpr int kWriteLineStep = 212;  // 212-253
constexpr int kCloseWriteStep = 254;

// A name with a "\" would reach past the data directory; only a plain name
// can be a message file.
bool PlainName(const std::string& name) { return name.find('\\') == std::string::npos; }

}  // namespace

NotesProgram::NotesProgram(Machine& machine)
    : m_(machine),
      con_(machine),
      state_(machine.common),
      editor_(con_, editor_variants::kNotes),
      recovery_(con_, Context()),
      loadHandler_(recovery_tables::NotesLoad(Places())),
      saveHandler_(recovery_tables::NotesSave(Places())),
      probeHandler_(recovery_tables::NotesProbe(static_cast<int>(Place::kMenu))) {}

recovery_tables::NotesPlaces NotesProgram::Places() {
  return {.programStart = static_cast<int>(Place::kMenu),
          .loadScreen = static_cast<int>(Place::kLoad),
          .saveScreen = static_cast<int>(Place::kSave)};
}

RecoveryContext NotesProgram::Context() {
  RecoveryContext context;
  context.drivePrefix = [this] { return state_.DrivePrefix(); };
  context.directoryPrefix = [this] { return state_.DirectoryPrefix(); };
  context.fileName = [this] { return fileName_; };
  context.closeAll = [this] { CloseAll(); };
  context.closeWrittenFile = [this] { out_.reset(); };
  return context;
}

std::string RunNotes(Machine& machine) { return NotesProgram(machine).Run(); }

std::string NotesProgram::Run() {
  TakeStartupSteps(m_, startup::kNotes);
  address_ = state_.DataAddress();
  con_.Print("~X:L=POST/");
  RunPlaces(Place::kMenu, Place::kLeave, [this](Place place) {
    switch (place) {
      case Place::kMenu:
        return Menu();
      case Place::kMenuFromReply:
        return MenuFromReply();
      case Place::kCardPass:
        return EditingPass(Message::kCard);
      case Place::kReplyPass:
        return EditingPass(Message::kReply);
      case Place::kLoad:
        return Load();
      case Place::kSave:
        return Save();
      case Place::kLeave:
        break;
    }
    return Place::kLeave;
  });
  Leave();
  return "KVMENU";
}

// ---------------------------------------------------------------- menu

NotesProgram::Place NotesProgram::Menu() {
  con_.Color(14, 0);
  con_.Cls();
  con_.Print(kMenuScreen);
  con_.Color(15, 1);
  Show(1, 20, address_ + " IS THE DEFAULT DATA ADDRESS ");
  con_.Color(0, 15);
  Show(23, 55, state_.CardMessageFlag());
  Show(23, 68, state_.ReplyMessageFlag());
  con_.Color(15, 0);
  return MenuChoice(1);
}

// Esc in the reply message comes back to a bare menu screen with the bar on
// its own item; the address line and the flags are not written again.
NotesProgram::Place NotesProgram::MenuFromReply() {
  con_.Print(kMenuScreen);
  return MenuChoice(2);
}

NotesProgram::Place NotesProgram::MenuChoice(int startItem) {
  switch (RunBarMenu(con_, kMessageMenu, startItem).item) {
    case 1:
      con_.Print(kMessageScreen);
      return Place::kCardPass;
    case 2:
      con_.Print(kMessageScreen);
      return Place::kReplyPass;
    case 3:
      return Place::kLoad;
    case 4:
      return Place::kSave;
    default:
      return Place::kLeave;
  }
}

void NotesProgram::Leave() {
  con_.Locate(1, 1);
  con_.Print("~X:S=006,(7,1),(12,51),(12,15)/");
}

// ---------------------------------------------------------------- editing

std::string& NotesProgram::Line(Message which, int n) {
  return which == Message::kCard ? state_.CardMessage(n) : state_.ReplyMessage(n);
}

std::string& NotesProgram::Flag(Message which) {
  return which == Message::kCard ? state_.CardMessageFlag() : state_.ReplyMessageFlag();
}

void NotesProgram::ClearMessage(Message which) {
  for (int n = 1; n <= kLines; ++n) Line(which, n).clear();
}

void NotesProgram::WriteLines(Message which) {
  for (int n = 1; n <= kLines; ++n) Show(LineRow(n), kLineColumn, Line(which, n));
}

void NotesProgram::ShowFilesHeading() { Show(2, 3, address_ + " MSG FILES"); }

void NotesProgram::ShowProgress(const std::string& what) {
  con_.Color(14, 0);
  Show(18, 30, " PLEASE STAND BY");
  con_.Color(0, 15);
  Show(22, 10, what + fileName_);
}

void NotesProgram::Show(int row, int col, const std::string& text) {
  m_.display.Locate(row, col);
  m_.display.Write(text);
}

NotesProgram::Place NotesProgram::EditingPass(Message which) {
  const std::string title = which == Message::kCard ? "CARD MESSAGE" : "REPLY MESSAGE";
  auto drawScreen = [&] {
    con_.Print(kMessageScreen);
    Show(10, 4, title);
    WriteLines(which);
  };
  auto periods = [&](int n) { Show(LineRow(n), kLineColumn, std::string(static_cast<std::size_t>(LineWidth(n)), '.')); };

  for (;;) {
    con_.Color(15, 0);
    con_.Cls();
    drawScreen();

    bool restart = false;
    bool redrawBeforePrompt = true;
    for (int n = 1; n <= kLines && !restart;) {
      std::string result;
      int endFlag = 0;
      const EditOutcome outcome = editor_.Edit(LineRow(n), kLineColumn, LineWidth(n), endFlag, result);
      if (outcome.how != EditEnd::kOwnKey) {
        if (!result.empty()) Line(which, n) = result;
        ++n;
        continue;
      }
      const Key key = outcome.key;
      if (key == keys::kEsc) return which == Message::kCard ? Place::kMenu : Place::kMenuFromReply;
      if (key == keys::kDel) {
        ClearMessage(which);
        restart = true;
      } else if (key == keys::kEnd) {
        ClearMessage(which);
        Flag(which) = "NO";
        return Place::kMenu;
      } else if (key == keys::kHome) {
        periods(n);
        Line(which, n).clear();
        ++n;
      } else if (key == keys::kIns) {
        redrawBeforePrompt = false;
        break;
      } else if (key == keys::kAltH) {
        periods(n);
        con_.Print("~X:B+#1/");
        con_.Print("~X:S=HELP1/");
        while (m_.keyboard.Wait() != keys::kEsc) {
        }
        con_.Print("~X:S=#1/");
        Show(LineRow(n), kLineColumn, Line(which, n));
      }
    }
    if (restart) continue;

    if (redrawBeforePrompt) drawScreen();
    con_.Color(15, 4);
    Show(24, 13, "     ARE THE ABOVE ENTERIES CORRECT..? ..Y OR N..?     ");
    for (;;) {
      const Key k = m_.keyboard.Wait();
      if (k.IsLetter('N')) {
        con_.Color(14, 0);
        break;
      }
      if (k.IsLetter('Y')) {
        con_.Color(14, 0);
        Flag(which) = "YES";
        return Place::kMenu;
      }
      m_.speaker.Tone(40, 20);
    }
  }
}

// ---------------------------------------------------------------- files

void NotesProgram::CloseAll() {
  in_.reset();
  out_.reset();
}

std::string NotesProgram::MessageFilePath(const std::string& name) const { return address_ + name + kExtension; }

// The probe runs under its own handler; the screen's own handler takes over
// again for the listing and the file.
void NotesProgram::ProbeAndList(const Handler& handler, const char* stripCommand) {
  DriveProbe(recovery_, m_.disk, address_ + std::string(kMessageProbeFile), kProbeStep, &probeHandler_);
  con_.Color(14, 0);
  recovery_.Install(&handler);
  CloseAll();
  Listing(stripCommand);
}

void NotesProgram::Listing(const char* stripCommand) {
  std::vector<DirEntry> entries;
  std::uint64_t freeBytes = 0;
  recovery_.Step(kListStep, [&] {
    entries = m_.disk.List(address_ + "*.MSG");
    freeBytes = m_.disk.FreeBytes(address_);
  });
  // Three names to a row from column 5 keep the listing clear of the strip
  // at columns 73-80, which is drawn again afterwards anyway.
  const std::vector<std::string> rows = ListingRows(entries, freeBytes, 3);
  con_.Window(3, 18);
  con_.Cls();
  con_.Locate(3, 5);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) {
      m_.display.NewLine();
      m_.display.Write("    ");
    }
    m_.display.Write(rows[i]);
  }
  con_.FullWindow();
  con_.Print(stripCommand);
}

// Editing keys mean nothing in a file name: Esc goes back to the menu, the
// others are refused and the name is typed afresh.
std::variant<std::string, NotesProgram::Place> NotesProgram::NameField(Place startOver) {
  for (;;) {
    std::string name;
    int endFlag = 0;
    const EditOutcome outcome = editor_.Edit(kNameRow, kNameColumn, kNameWidth, endFlag, name);
    if (outcome.how == EditEnd::kOwnKey) {
      if (outcome.key == keys::kEsc) return Place::kMenu;
      // Refused like any key the editor refuses: a tone still sounding
      // stands for this refusal too.
      if (!m_.speaker.Sounding()) m_.speaker.Tone(37, 10);
      Show(kNameRow, kNameColumn, std::string(kNameWidth, '.'));
      continue;
    }
    if (name.empty()) {
      m_.speaker.Tone(37, 20);
      con_.Cls();
      return startOver;
    }
    if (name == "Q" || name == "q") {
      con_.Cls();
      return Place::kMenu;
    }
    return name;
  }
}

void NotesProgram::ReadMessageFile(const std::string& name) {
  const std::string path = MessageFilePath(name);
  recovery_.Step(kOpenReadStep, [&] {
    if (!PlainName(name)) throw DosError(dos::kBadFileName);
    in_ = m_.disk.OpenRead(path);
  });
  // The count line is read as a number and not used: both messages always
  // follow it whole.
  recovery_.Step(kReadCountStep, [&] { in_->ReadNumber(); });
  for (int i = 0; i < 2 * kLines; ++i) {
    const Message which = i < kLines ? Message::kCard : Message::kReply;
    const int n = i % kLines + 1;
    recovery_.Step(kReadLineStep + i, [&] { Line(which, n) = in_->ReadLine(); });
  }
}

void NotesProgram::WriteMessageFile(const std::string& name) {
  const std::string path = MessageFilePath(name);
  recovery_.Step(kOpenWriteStep, [&] {
    if (!PlainName(name)) throw DosError(dos::kBadFileName);
    out_ = m_.disk.OpenWrite(path);
  });
  recovery_.Step(kWriteCountStep, [&] { out_->Write(NumberItem(1) + "\r\n"); });
  for (int i = 0; i < 2 * kLines; ++i) {
    const Message which = i < kLines ? Message::kCard : Message::kReply;
    const int n = i % kLines + 1;
    recovery_.Step(kWriteLineStep + i, [&] { out_->Write(Line(which, n) + "\r\n"); });
  }
  recovery_.Step(kCloseWriteStep, [&] {
    out_->Close();
    out_.reset();
  });
}

NotesProgram::Place NotesProgram::Load() {
  recovery_.Install(&loadHandler_);
  con_.Color(14, 0);
  con_.Cls();
  con_.Print("~X:S=LOAD/");
  ShowFilesHeading();
  con_.Color(0, 15);
  Show(22, 56, std::string(11, ' '));
  con_.Color(10, 0);
  ProbeAndList(loadHandler_, "~X:S=LOAD,(3,73),(18,80),(3,73)/");
  con_.Color(0, 15);
  Show(21, 10, "ENTER THE NAME OF THE FILE TO BE LOADED....");

  const auto answer = NameField(Place::kLoad);
  if (const Place* elsewhere = std::get_if<Place>(&answer)) return *elsewhere;
  const std::string& name = std::get<std::string>(answer);
  fileName_ = name + kExtension;
  ShowProgress("ENTERIES BEING LOADED FROM  ");
  ReadMessageFile(name);
  con_.Color(14, 0);
  in_.reset();
  recovery_.Install(&saveHandler_);
  state_.CardMessageFlag() = "NO";
  state_.ReplyMessageFlag() = "NO";
  return Place::kMenu;
}

NotesProgram::Place NotesProgram::Save() {
  recovery_.Install(&saveHandler_);
  con_.Color(14, 0);
  con_.Cls();
  con_.Print("~X:S=SAVE/");
  con_.Color(0, 15);
  Show(22, 56, std::string(12, ' '));
  Show(21, 10, "ENTER NAME OF FILE TO BE SAVED");
  con_.Color(14, 0);
  ShowFilesHeading();
  con_.Color(10, 0);
  ProbeAndList(saveHandler_, "~X:S=SAVE,(3,73),(18,80),(3,73)/");
  con_.Color(0, 15);

  const auto answer = NameField(Place::kSave);
  if (const Place* elsewhere = std::get_if<Place>(&answer)) return *elsewhere;
  const std::string& name = std::get<std::string>(answer);
  fileName_ = name + kExtension;
  ShowProgress("FILE BEING SAVED TO DISK FILE ");
  WriteMessageFile(name);
  return Place::kMenu;
}
