// Follows the table the way the reaction runs it, keeping track of the
// cursor so that a message written where it stands after a clear is known
// to be at row 1, column 1.
#include "tests/campaign/reaction_plan.h"

#include <algorithm>
#include <set>

#include "format/number_format.h"
#include "platform/dos_error.h"

namespace {

// Joins several lambdas into one object whose call operators form one overload set, so std::visit
// picks the lambda by the type of the piece. A kind of piece without a lambda of its own does not
// compile.
template <class... F>
struct Overload : F... {
  using F::operator()...;
};

// Fills a message's placeholders from v. The file name leaves the switch and is returned below it,
// which also gives the lambda a return on every way through.
std::string Resolve(const Text& text, const MessageValues& v) {
  return text.Resolved([&v](Value value) {
    switch (value) {
      case Value::kDrivePrefix:
        return v.drivePrefix;
      case Value::kDirectoryPrefix:
        return v.directoryPrefix;
      case Value::kPrinterReason:
        // The campaign's printer faults are LPT1.PRN's, which give no reason.
        return std::string();
      case Value::kFileName:
        break;
    }
    return v.fileName;
  });
}

// Holds what the walk must remember between pieces. It is cheap to copy, and End copies it for
// each answer; values is a reference, so the caller's object must outlive the walk.
struct Walker {
  const MessageValues& values;
  int code;
  std::optional<Position> cursor;  // unknown until a clear or a move

  // Records the text at the cursor as it stood before writing, then moves the cursor past it:
  // after a clear, nine characters stand at column 1 and leave the cursor at column 10. Text with
  // tells false still moves the cursor but is not recorded. While the cursor is unknown it stays
  // unknown.
  void Write(ReactionPath& path, std::optional<Position> at, const std::string& text, bool prefix, bool tells,
             bool reason = false) {
    if (at) cursor = at;
    if (tells) path.shown.push_back({cursor, text, prefix, reason});
    if (cursor) cursor->col += static_cast<int>(text.size());
  }

  void Run(ReactionPath& path, const std::vector<Piece>& pieces, bool tells) {
    for (const Piece& piece : pieces) {
      // Pieces with an empty lambda leave both path and cursor as they are. A later tone replaces
      // an earlier one, while pauses, keys and commands add up in order.
      std::visit(Overload{
                     [&](const pieces::Tone& p) { path.tone = p.ticks; },
                     [&](const pieces::Clear&) { cursor = Position{1, 1}; },
                     [&](const pieces::Colours&) {},
                     [&](const pieces::BlankRows&) {},
                     [&](const pieces::Cursor& p) { cursor = p.at; },
                     [&](const pieces::Say& p) { Write(path, p.at, Resolve(p.text, values), false, tells, p.reason); },
                     [&](const pieces::ErrorLine& p) {
                       Write(path, p.at, "ERROR " + NumberText(code) + p.inLine, true, tells, p.reason);
                     },
                     [&](const pieces::Pause& p) { path.pauses.push_back(p.seconds); },
                     [&](const pieces::WaitKey&) { path.keys.push_back(keys::kSpace); },
                     [&](const pieces::Command& p) { path.commands.push_back(p.text); },
                     [&](const pieces::OperationBox&) {},
                     [&](const pieces::Do&) {},
                     [&](const pieces::Dialog& p) {
                       // A dialog takes one key for all its lines together, after the last of
                       // them.
                       for (const auto& line : p.lines) Write(path, line.at, Resolve(line.text, values), false, tells);
                       path.keys.push_back(keys::kSpace);
                     },
                 },
                 piece);
    }
  }

  // Adds one finished path to out for every way the ending can go, calling itself where an answer
  // leads to another question. A question with two answers, one of which asks again with two,
  // gives three paths.
  void End(const ReactionPath& path, const Ending& ending, std::vector<ReactionPath>& out) {
    if (ending.kind != Ending::Kind::kAskKey) {
      ReactionPath done = path;
      done.ending = ending.kind;
      done.place = ending.place;
      out.push_back(std::move(done));
      return;
    }
    for (const KeyAnswer& answer : ending.answers) {
      ReactionPath chosen = path;
      // One key stands for the whole answer, so an answer that accepts several keys is walked
      // once, with the first. The list of keys must not be empty.
      const char key = answer.keys.front();
      // Answers to nested questions are joined in order, so a blank followed by Y reads "space,
      // Y".
      chosen.answer += (chosen.answer.empty() ? "" : ", ") +
                       (key == ' ' ? std::string("space") : key == 27 ? std::string("Esc") : std::string(1, key));
      chosen.keys.push_back(Key::Char(static_cast<std::uint8_t>(key)));
      // Each answer walks on with its own copy, so the cursor moved by one answer does not carry
      // over to the next.
      Walker inner = *this;
      // What is written after an answer is not recorded as shown, but its pauses, commands and
      // waits still count.
      inner.Run(chosen, answer.pieces, false);
      inner.End(chosen, answer.ending, out);
    }
  }
};

}  // namespace

// The first row that holds the code wins, and all the codes of that row are named, not just the
// one asked for.
std::string RowOf(const Handler& handler, int code) {
  for (const HandlerRow& row : handler.rows) {
    if (std::find(row.codes.begin(), row.codes.end(), code) == row.codes.end()) continue;
    std::string out;
    for (int c : row.codes) out += (out.empty() ? "" : ", ") + std::to_string(c);
    return out;
  }
  return "other";
}

std::vector<ReactionPath> PathsOf(const Handler& handler, int code, const MessageValues& values) {
  Walker walker{values, code, std::nullopt};
  ReactionPath path;
  const Reaction& reaction = handler.For(code);
  // The three lists run in this order on one path and one cursor, so a clear in the entry pieces
  // fixes the place of a text in the later ones.
  walker.Run(path, handler.entry, true);
  walker.Run(path, reaction.shown, true);
  walker.Run(path, reaction.then.pieces, true);
  std::vector<ReactionPath> out;
  walker.End(path, reaction.then.ending, out);
  return out;
}

// The set drops codes named by several rows or handlers and leaves the rest in ascending order.
std::vector<int> CodesNamed(const std::vector<const Handler*>& handlers) {
  std::set<int> codes;
  for (const Handler* h : handlers)
    for (const HandlerRow& row : h->rows) codes.insert(row.codes.begin(), row.codes.end());
  return {codes.begin(), codes.end()};
}
