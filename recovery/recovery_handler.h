// What a recovery handler is made of, as data: reaction pieces, the ending
// of a reaction, and rows from failure codes to reactions.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// Texts a message takes from the program at the moment of the failure.
// kPrinterReason: why the printer command failed, from the machine's printer.
enum class Value { kDrivePrefix, kDirectoryPrefix, kFileName, kPrinterReason };
using TextPart = std::variant<std::string, Value>;

// A message: fixed text, sometimes with the drive prefix or the file name in
// it. Written as text, so a typed file name can never become a command.
struct Text {
  Text(const char* s) : parts{std::string(s)} {}
  Text(std::string s) : parts{std::move(s)} {}
  Text(std::initializer_list<TextPart> p) : parts(p) {}
  std::vector<TextPart> parts;

  // The text as the user reads it, each value given by `value`.
  template <class ValueOf>
  std::string Resolved(ValueOf&& value) const {
    std::string out;
    for (const auto& part : parts) {
      if (const auto* s = std::get_if<std::string>(&part))
        out += *s;
      else
        out += value(std::get<Value>(part));
    }
    return out;
  }
};

struct Position {
  int row;
  int col;
};

// Things a reaction asks the program to do; the program supplies them in
// its RecoveryContext.
enum class Hook {
  kCloseAll,            // close every file the program has open
  kCloseWrittenFile,    // close the file being written
  kClosePrinter,        // close the printer channel
  kEmptyFileName,       // KVFIND: the file name typed is forgotten
  kEmptyHeldDirectory,  // KVMENU: the held directory name is emptied
};

namespace pieces {
struct Tone {
  int ticks;  // the refusal tone, 37 Hz
};
struct Clear {};  // cursor to row 1, column 1
struct Colours {
  int fg;
  int bg;
};
// Rows `first` to `last` blanked in the colours in force, so that a way out
// is told on a clean dialog and not written over the one before.
struct BlankRows {
  int first;
  int last;
};
struct Cursor {
  Position at;
};
struct Say {
  std::optional<Position> at;  // none: where the cursor stands
  Text text;
  // The text that tells what failed; an ending that keeps the reason shows
  // it again over the screen the program draws next (recovery.h).
  bool reason = false;
};
// "ERROR " code `inLine` step, where `inLine` is " IN LINE" or " IN LINE ".
// Where a row shows nothing else, the error line is its reason.
struct ErrorLine {
  std::optional<Position> at;
  std::string inLine;
  bool reason = false;
};
struct Pause {
  int seconds;  // on the machine clock; no key ends it
};
struct WaitKey {
  bool spaceOnly;  // other keys are ignored
};
struct Command {
  std::string text;  // a screen command, "~X:S=LOAD/"
};
// KVMENU: the failure box of the directory operation that failed, chosen by
// the operation code ("1" make, "2" erase, "3" change).
struct OperationBox {
  std::string make;
  std::string erase;
  std::string change;
};
struct Do {
  Hook hook;
};
// Lines written, a wait for a key, and the lines blanked again if asked.
struct Dialog {
  std::optional<Colours> colours;
  std::vector<Say> lines;
  bool spaceOnly;
  bool blankAfter;
};
}  // namespace pieces

using Piece = std::variant<pieces::Tone, pieces::Clear, pieces::Colours, pieces::BlankRows, pieces::Cursor, pieces::Say,
                           pieces::ErrorLine, pieces::Pause, pieces::WaitKey, pieces::Command,
                           pieces::OperationBox, pieces::Do, pieces::Dialog>;

struct KeyAnswer;

// How a reaction ends. Retry runs the failed step again from its beginning;
// skip goes on after it as if it had succeeded; resume throws ResumeAt with
// the place; ask-key waits for one of the answers' keys (any other key is
// answered with a beep) and ends as that answer says. `keepsReason`: the
// reason shown stays pending for the place that comes next (recovery.h).
struct Ending {
  enum class Kind { kRetry, kSkip, kResume, kAskKey };
  Kind kind = Kind::kRetry;
  int place = 0;
  std::vector<KeyAnswer> answers;
  bool keepsReason = false;
};

struct KeyAnswer {
  std::string keys;  // the characters that choose this answer, " " or "Qq"
  std::vector<Piece> pieces;
  Ending ending;
};

// The "then" column of a table: what follows the message, and the ending.
struct Then {
  Then() = default;
  Then(Ending e) : ending(std::move(e)) {}
  Then(std::vector<Piece> p, Ending e) : pieces(std::move(p)), ending(std::move(e)) {}
  std::vector<Piece> pieces;
  Ending ending;
};

struct Reaction {
  std::vector<Piece> shown;  // what tells the user
  Then then;
};

struct HandlerRow {
  std::vector<int> codes;
  Reaction reaction;
};

// Entry pieces run first for every code, then the row of the code (or the
// row for all other codes).
//
// `wayOut` takes the place of a row's "then" when its failure comes
// straight back: the same code at the same step, after the reaction before
// resumed and before the user typed a key. A place that fails on its own
// way to the prompt (a data directory that can never be listed) would
// otherwise show its message and resume there for ever. It also ends a
// row that retries on any key once its retries keep failing (recovery.h).
struct Handler {
  std::vector<Piece> entry;
  std::vector<HandlerRow> rows;
  Reaction other;
  std::optional<Then> wayOut = {};

  const Reaction& For(int code) const;
};

// Builders, so that a table reads like its description.
namespace reaction {

inline Piece Tone(int ticks) { return pieces::Tone{ticks}; }
inline Piece Clear() { return pieces::Clear{}; }
inline Piece Colours(int fg, int bg) { return pieces::Colours{fg, bg}; }
inline Piece BlankRows(int first, int last) { return pieces::BlankRows{first, last}; }
inline Piece CursorTo(int row, int col) { return pieces::Cursor{{row, col}}; }
inline Piece Say(Text text) { return pieces::Say{std::nullopt, std::move(text)}; }
inline Piece Say(int row, int col, Text text) { return pieces::Say{Position{row, col}, std::move(text)}; }
inline Piece Reason(Text text) { return pieces::Say{std::nullopt, std::move(text), true}; }
inline Piece Reason(int row, int col, Text text) { return pieces::Say{Position{row, col}, std::move(text), true}; }
inline Piece ErrorLine(std::string inLine) { return pieces::ErrorLine{std::nullopt, std::move(inLine)}; }
inline Piece ErrorLine(int row, int col, std::string inLine) {
  return pieces::ErrorLine{Position{row, col}, std::move(inLine)};
}
inline Piece ErrorLineReason(std::string inLine) { return pieces::ErrorLine{std::nullopt, std::move(inLine), true}; }
inline Piece Pause(int seconds) { return pieces::Pause{seconds}; }
inline Piece WaitAnyKey() { return pieces::WaitKey{false}; }
inline Piece WaitSpace() { return pieces::WaitKey{true}; }
inline Piece Command(std::string text) { return pieces::Command{std::move(text)}; }
inline Piece Do(Hook hook) { return pieces::Do{hook}; }

inline Ending Retry() { return {Ending::Kind::kRetry, 0, {}}; }
inline Ending Skip() { return {Ending::Kind::kSkip, 0, {}}; }
inline Ending Resume(int place) { return {Ending::Kind::kResume, place, {}}; }
inline Ending AskKey(std::vector<KeyAnswer> answers) { return {Ending::Kind::kAskKey, 0, std::move(answers)}; }
// The reason stays pending for `ending`'s place, which shows it again.
inline Ending KeepingReason(Ending ending) {
  ending.keepsReason = true;
  return ending;
}

inline Reaction React(std::vector<Piece> shown, Then then) { return {std::move(shown), std::move(then)}; }
inline HandlerRow Row(std::vector<int> codes, std::vector<Piece> shown, Then then) {
  return {std::move(codes), React(std::move(shown), std::move(then))};
}

}  // namespace reaction
