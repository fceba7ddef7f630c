// What the handler tables are written with beyond the reaction builders:
// the values a message takes, dialog lines, and the way out told on its own.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "recovery/recovery_handler.h"

namespace recovery_tables::table_pieces {

inline constexpr Value kDrive = Value::kDrivePrefix;
inline constexpr Value kDir = Value::kDirectoryPrefix;
inline constexpr Value kFile = Value::kFileName;

// The printer dialogs' bottom row: why a printer command failed (empty for
// LPT1.PRN), there while the dialog waits.
inline Piece PrinterReason() { return reaction::Say(25, 1, {Value::kPrinterReason}); }

inline Piece DialogAt(std::optional<pieces::Colours> colours, std::vector<pieces::Say> lines, bool spaceOnly,
                      bool blankAfter) {
  return pieces::Dialog{colours, std::move(lines), spaceOnly, blankAfter};
}

inline pieces::Say Line(int row, int col, Text text) { return {Position{row, col}, std::move(text)}; }

// A way out is told on its own: the dialog it ends is blanked first, the
// error line above it stays.
inline std::vector<Piece> WayOutTold(Text where, int seconds) {
  using namespace reaction;
  return {BlankRows(2, 25), Say(10, 15, std::move(where)), Pause(seconds)};
}

}  // namespace recovery_tables::table_pieces
