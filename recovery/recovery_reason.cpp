// The reason goes straight into the cells: it was text when first shown and
// must never pass the screen manager, and the cursor must not move.
#include "recovery/recovery_reason.h"

#include <algorithm>
#include <utility>
#include <vector>

void ShowUntilNextKey(Machine& machine, const ShownReason& reason, Position at) {
  Display& display = machine.display;
  const int length = std::min(static_cast<int>(reason.text.size()), kScreenCols - at.col + 1);
  if (length <= 0 || at.row < 1 || at.row > kScreenRows || at.col < 1) return;
  std::vector<Cell> covered;
  std::vector<Cell> written;
  for (int i = 0; i < length; ++i) {
    Cell& cell = display.At(at.row, at.col + i);
    covered.push_back(cell);
    cell = Cell{static_cast<std::uint8_t>(reason.text[static_cast<std::size_t>(i)]), reason.fg, reason.bg};
    written.push_back(cell);
  }
  machine.keyboard.BeforeNextKey([&display, at, covered = std::move(covered), written = std::move(written)] {
    for (std::size_t i = 0; i < written.size(); ++i)
      if (std::as_const(display).At(at.row, at.col + static_cast<int>(i)) != written[i]) return;
    for (std::size_t i = 0; i < covered.size(); ++i) display.At(at.row, at.col + static_cast<int>(i)) = covered[i];
  });
}
