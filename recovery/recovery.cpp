// Carries out a handler's reaction piece by piece, then its ending.
// A failure inside a reaction is never handed to the handler again.
#include "recovery/recovery.h"

#include "format/number_format.h"

namespace {

constexpr int kRefusalHz = 37;

template <class... F>
struct Overload : F... {
  using F::operator()...;
};
// Spelled out for compilers without deduction for aggregates (clang 14).
template <class... F>
Overload(F...) -> Overload<F...>;

std::string Ask(const std::function<std::string()>& f) { return f ? f() : std::string(); }

}  // namespace

const Reaction& Handler::For(int code) const {
  for (const auto& row : rows)
    for (int c : row.codes)
      if (c == code) return row.reaction;
  return other;
}

Recovery::Recovery(Console& console, RecoveryContext context) : con_(console), context_(std::move(context)) {}

void Recovery::Step(int stepNumber, const std::function<void()>& step) {
  // Failures of this step in a row with the same code, each after the
  // handler's own retry.
  int again = 0;
  int lastCode = 0;
  for (;;) {
    const Handler* handler = nullptr;
    int code = 0;
    try {
      step();
      return;
    } catch (const DosError& e) {
      if (!active_) throw;
      handler = active_;
      code = e.code;
    }
    again = code == lastCode ? again + 1 : 0;
    lastCode = code;
    if (React(*handler, code, stepNumber, again) == Ending::Kind::kSkip) return;
  }
}

Ending::Kind Recovery::React(const Handler& handler, int code, int stepNumber, int retriedInVain) {
  // A failure in the middle of a listing leaves a narrowed text window; the
  // reaction's messages and clears are meant for the whole screen.
  Display& display = con_.machine().display;
  if (display.WindowTop() != 1 || display.WindowBottom() != kScreenRows) {
    const int row = display.Row();
    const int col = display.Col();
    con_.FullWindow();
    con_.Locate(row, col);
  }
  const Reaction& reaction = handler.For(code);
  // A retry the user cannot refuse (any key tries again) that keeps failing
  // would hold the user at its dialog for as long as the drive stays bad.
  const bool retriesInVain =
      reaction.then.ending.kind == Ending::Kind::kRetry && retriedInVain >= kRetriesBeforeWayOut;
  const bool again = ComesStraightBack(handler, code, stepNumber) || retriesInVain;
  reasonShown_.reset();
  pending_->reason.reset();
  lastResume_.reset();
  Run(handler.entry, code, stepNumber);
  Run(reaction.shown, code, stepNumber);
  const Then& then = again && handler.wayOut ? *handler.wayOut : reaction.then;
  Run(then.pieces, code, stepNumber);
  return Finish(handler, then.ending, code, stepNumber);
}

bool Recovery::ComesStraightBack(const Handler& handler, int code, int stepNumber) const {
  return lastResume_ && lastResume_->handler == &handler && lastResume_->code == code &&
         lastResume_->stepNumber == stepNumber && lastResume_->keys == con_.machine().keyboard.KeysHandedOver();
}

Ending::Kind Recovery::Finish(const Handler& handler, const Ending& ending, int code, int stepNumber) {
  if (ending.keepsReason && reasonShown_) {
    Machine& m = con_.machine();
    pending_->reason = reasonShown_;
    pending_->keysWhenKept = m.keyboard.KeysHandedOver();
    m.keyboard.BeforeNextWait([&m, weak = std::weak_ptr<Pending>(pending_)] {
      if (const auto pending = weak.lock()) ShowPending(m, *pending, std::nullopt);
    });
  }
  switch (ending.kind) {
    case Ending::Kind::kRetry:
    case Ending::Kind::kSkip:
      return ending.kind;
    case Ending::Kind::kResume:
      lastResume_ = LastResume{&handler, code, stepNumber, con_.machine().keyboard.KeysHandedOver()};
      throw ResumeAt{ending.place};
    case Ending::Kind::kAskKey:
      break;
  }
  Machine& m = con_.machine();
  for (;;) {
    const Key k = m.keyboard.Wait();
    for (const auto& answer : ending.answers) {
      if (k.IsExt() || answer.keys.find(static_cast<char>(k.ch)) == std::string::npos) continue;
      Run(answer.pieces, code, stepNumber);
      return Finish(handler, answer.ending, code, stepNumber);
    }
    m.speaker.Beep();
  }
}

void Recovery::ShowPendingReason() { ShowPending(con_.machine(), *pending_, std::nullopt); }

void Recovery::ShowPendingReason(Position at) { ShowPending(con_.machine(), *pending_, at); }

// A reason is kept for the place the reaction leads to; once the user has
// typed a key it belongs to nothing on the screen any more.
void Recovery::ShowPending(Machine& machine, Pending& pending, std::optional<Position> at) {
  if (!pending.reason) return;
  const ShownReason reason = *pending.reason;
  pending.reason.reset();
  if (pending.keysWhenKept != machine.keyboard.KeysHandedOver()) return;
  ShowUntilNextKey(machine, reason, at.value_or(reason.at));
}

// The reaction exists to tell the user and to reach its ending; a piece
// that fails (a close-all on a drive that has gone away) is left out rather
// than reacted to again, which could repeat for ever. The ending still
// follows, so the program goes on from a known place, and files are never
// left half written because every save replaces its file only on Close.
void Recovery::Run(const std::vector<Piece>& list, int code, int stepNumber) {
  for (const auto& piece : list) {
    try {
      Run(piece, code, stepNumber);
    } catch (const DosError&) {
    }
  }
}

void Recovery::Run(const Piece& piece, int code, int stepNumber) {
  Machine& m = con_.machine();
  std::visit(Overload{
                 [&](const pieces::Tone& p) { m.speaker.Tone(kRefusalHz, p.ticks); },
                 [&](const pieces::Clear&) { con_.Cls(); },
                 [&](const pieces::Colours& p) { con_.Color(p.fg, p.bg); },
                 [&](const pieces::BlankRows& p) {
                   // Cell by cell: writing the last cell of the screen would scroll it.
                   for (int row = p.first; row <= p.last; ++row)
                     for (int col = 1; col <= kScreenCols; ++col)
                       m.display.At(row, col) = Cell{' ', m.display.Fg(), m.display.Bg()};
                 },
                 [&](const pieces::Cursor& p) { con_.Locate(p.at.row, p.at.col); },
                 [&](const pieces::Say& p) { Write(p); },
                 [&](const pieces::ErrorLine& p) {
                   Write(pieces::Say{p.at, "ERROR " + NumberText(code) + p.inLine + NumberText(stepNumber), p.reason});
                 },
                 [&](const pieces::Pause& p) { m.clock.Pause(p.seconds); },
                 [&](const pieces::WaitKey& p) { WaitKey(p.spaceOnly); },
                 [&](const pieces::Command& p) { con_.Print(p.text); },
                 [&](const pieces::OperationBox& p) {
                   const std::string op = Ask(context_.operationCode);
                   if (op == "1") con_.Print(p.make);
                   if (op == "2") con_.Print(p.erase);
                   if (op == "3") con_.Print(p.change);
                 },
                 [&](const pieces::Do& p) { Call(p.hook); },
                 [&](const pieces::Dialog& p) {
                   if (p.colours) con_.Color(p.colours->fg, p.colours->bg);
                   for (const auto& line : p.lines) Write(line);
                   WaitKey(p.spaceOnly);
                   if (!p.blankAfter) return;
                   for (const auto& line : p.lines) {
                     if (line.at) con_.Locate(line.at->row, line.at->col);
                     m.display.Write(std::string(Resolve(line.text).size(), ' '));
                   }
                 },
             },
             piece);
}

void Recovery::WaitKey(bool spaceOnly) {
  Keyboard& keyboard = con_.machine().keyboard;
  Key k = keyboard.Wait();
  while (spaceOnly && !(k == keys::kSpace)) k = keyboard.Wait();
}

void Recovery::Call(Hook hook) {
  const std::function<void()>* f = nullptr;
  switch (hook) {
    case Hook::kCloseAll:
      f = &context_.closeAll;
      break;
    case Hook::kCloseWrittenFile:
      f = &context_.closeWrittenFile;
      break;
    case Hook::kClosePrinter:
      f = &context_.closePrinter;
      break;
    case Hook::kEmptyFileName:
      f = &context_.emptyFileName;
      break;
    case Hook::kEmptyHeldDirectory:
      f = &context_.emptyHeldDirectory;
      break;
  }
  if (f && *f) (*f)();
}

std::string Recovery::Resolve(const Text& text) const {
  return text.Resolved([this](Value v) {
    switch (v) {
      case Value::kDrivePrefix:
        return Ask(context_.drivePrefix);
      case Value::kDirectoryPrefix:
        return Ask(context_.directoryPrefix);
      case Value::kPrinterReason:
        return con_.machine().printer.Reason();
      case Value::kFileName:
        break;
    }
    return Ask(context_.fileName);
  });
}

// Straight to the display: a file name the user typed is shown, never
// interpreted as a screen command.
void Recovery::Write(const pieces::Say& say) {
  Display& display = con_.machine().display;
  if (say.at) con_.Locate(say.at->row, say.at->col);
  const std::string text = Resolve(say.text);
  if (say.reason && !reasonShown_)
    reasonShown_ = ShownReason{{display.Row(), display.Col()}, text, display.Fg(), display.Bg()};
  display.Write(text);
}
