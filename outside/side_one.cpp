// KVSIDE1's places: the check of the messages, the number of cards, the
// ready question and the run.
#include "outside/side_one.h"

#include "format/number_format.h"
#include "outside/outside_programs.h"

namespace {
constexpr int kMaxCards = 9999;
constexpr int kCountWidth = 4;
constexpr int kMessageWidth = 72;
constexpr int kHeadingWidth = 55;

// 1 to kMaxCards typed as digits; 0 for anything else.
int CardsTyped(const std::string& text) {
  // Four digits at most, which also keeps the sum below far from overflowing an int.
  if (text.empty() || text.size() > 4) return 0;
  int n = 0;
  for (char c : text) {
    // Signs and blanks are refused as well. "0025" passes and gives 25, while "0000" gives 0 and
    // so counts as no valid number.
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n <= kMaxCards ? n : 0;
}
}  // namespace

std::string RunSideOne(Machine& machine) { return SideOneProgram(machine).Run(); }

std::string SideOneProgram::Run() {
  return s_.Run([this](SidePlace place) {
    switch (place) {
      case SidePlace::kStart:
        return Start();
      case SidePlace::kCount:
        return Count();
      case SidePlace::kFilePrompt:
        return CountFromFile();
      case SidePlace::kReady:
        return Ready();
      case SidePlace::kRun:
        return PrintRun();
      // The session handles kStopped and kDone itself, so the places this program returns are all
      // covered by the cases above.
      default:
        return SidePlace::kLeave;
    }
  });
}

// The print type and both messages are read once here and kept for the whole run; DrawScreen,
// Ready and PrintRun depend on them. An empty message ends the program, while an unconfirmed one
// only leads to a question. The reply message is checked for double cards only.
SidePlace SideOneProgram::Start() {
  s_.Start();
  double_ = s_.state.PrintType() == "D";
  card_ = CardMessageOf(s_.state);
  reply_ = ReplyMessageOf(s_.state);
  // What is to be printed stands behind a refusal, so the empty part shows.
  DrawScreen();
  if (IsEmptyMessage(card_)) {
    s_.Notice("THE CARD MESSAGE IS EMPTY: NOTHING IS PRINTED.", "WRITE IT WITH ENTER/EDIT MESSAGES.");
    return SidePlace::kLeave;
  }
  if (double_ && IsEmptyMessage(reply_)) {
    s_.Notice("THE REPLY MESSAGE IS EMPTY: NOTHING IS PRINTED.", "WRITE IT WITH ENTER/EDIT MESSAGES.");
    return SidePlace::kLeave;
  }
  std::vector<std::string> unconfirmed;
  if (s_.state.CardMessageFlag() != "YES") unconfirmed.push_back("THE CARD MESSAGE");
  if (double_ && s_.state.ReplyMessageFlag() != "YES") unconfirmed.push_back("THE REPLY MESSAGE");
  return s_.GoOnWithUnconfirmed(unconfirmed) ? SidePlace::kCount : SidePlace::kLeave;
}

// Needs double_, card_ and reply_ to be set. Count and Ready call it again because the question
// box or the data file screen may have covered the panel. Only the first line of each message is
// shown.
void SideOneProgram::DrawScreen() {
  s_.con.ShowCursor(false);
  s_.con.Print("~X:S=SIDE1/");
  s_.con.Color(15, 0);
  s_.con.At(4, 21, double_ ? "D  EACH CARD WITH ITS REPLY CARD" : "S  SINGLE CARDS");
  s_.con.TextAt(5, 21, Fit(card_[0], kHeadingWidth));
  if (double_) {
    s_.con.TextAt(6, 21, Fit(reply_[0], kHeadingWidth));
  } else {
    s_.con.At(6, 21, "NOT PRINTED WITH SINGLE CARDS");
  }
}

// Each row is filled to its full width, so passing an empty string erases what an earlier call
// left there.
void SideOneProgram::Message(const std::string& first, const std::string& second, const std::string& keys) {
  s_.con.Color(14, 0);
  s_.con.TextAt(17, 5, Fit(first, kMessageWidth));
  s_.con.TextAt(18, 5, Fit(second, kMessageWidth));
  s_.con.TextAt(20, 5, Fit(keys, kMessageWidth));
}

SidePlace SideOneProgram::Count() {
  DrawScreen();
  std::string hint;
  for (;;) {
    // The hint is empty on the first turn and holds the reason after a refused answer, so it stays
    // in view while the user types again.
    Message(hint, "", "");
    s_.con.Color(15, 0);
    s_.con.TextAt(11, 23, std::string(kCountWidth, '.'));
    FieldEditor editor(s_.con, editor_variants::kSide);
    int endFlag = 0;
    const EditOutcome outcome = editor.Edit(11, 23, kCountWidth, endFlag, answer_);
    if (outcome.how == EditEnd::kOwnKey || answer_.empty()) return SidePlace::kLeave;
    if (answer_ == "F" || answer_ == "f") return SidePlace::kFilePrompt;
    cards_ = CardsTyped(answer_);
    if (cards_ > 0) {
      // A typed number replaces one taken from a file; without this, Ready would still name the
      // earlier file as its source.
      countedFrom_.clear();
      return SidePlace::kReady;
    }
    s_.m.speaker.Beep();
    hint = "TYPE A NUMBER FROM 1 TO 9999, OR F FOR A DATA FILE.";
  }
}

// Only the count and the full file name outlive this call; the table itself is dropped.
// ChooseDataFile returns true only with a live record, so cards_ is at least 1. A file of ten
// records with three deleted gives 7.
SidePlace SideOneProgram::CountFromFile() {
  RecordTable table;
  if (!s_.ChooseDataFile("THE LIVE RECORDS OF THE DATA FILE GIVE THE NUMBER OF CARDS.", table)) {
    return SidePlace::kCount;
  }
  cards_ = LiveRecords(table);
  countedFrom_ = s_.state.FullName(table.FileName());
  return SidePlace::kReady;
}

// Esc goes back to the typed number even when the count came from a file; from there F opens the
// file prompt again.
SidePlace SideOneProgram::Ready() {
  DrawScreen();
  s_.con.Color(15, 0);
  s_.con.TextAt(11, 23, Fit(std::to_string(cards_), kCountWidth));
  Message(NumberText(cards_) + (double_ ? " CARDS TO PRINT, EACH WITH ITS REPLY CARD." : " CARDS TO PRINT."),
          countedFrom_.empty() ? "" : "ONE FOR EACH LIVE RECORD OF " + countedFrom_,
          "ENTER: START PRINTING     ESC: CHANGE THE NUMBER");
  return s_.EnterOrEsc() ? SidePlace::kRun : SidePlace::kCount;
}

SidePlace SideOneProgram::PrintRun() {
  // Every card of this run is the same, so its lines are built once and the callback ignores the
  // card number. For double cards the reply's lines follow in the same CardBytes, so a pair counts
  // as one card.
  CardBytes card;
  for (const PrinterLine& line : MessageSide(card_)) card.push_back(line.Bytes(kPrinterWidth));
  if (double_) {
    for (const PrinterLine& line : MessageSide(reply_)) card.push_back(line.Bytes(kPrinterWidth));
  }
  s_.PrintCards(cards_, [&](int) { return card; });
  return SidePlace::kDone;
}
