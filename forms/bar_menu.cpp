// The menu screen comes from the library; only the item under the bar is
// ever rewritten, so the plain item must match the library's text exactly.
#include "forms/bar_menu.h"

namespace {

void WriteItem(Console& con, const BarMenu& menu, int item, bool bar) {
  const BarItem& it = menu.items[static_cast<std::size_t>(item - 1)];
  if (bar)
    con.Color(kBarFg, kBarBg);
  else
    con.Color(menu.plainFg, menu.plainBg);
  con.At(it.row, it.col, it.text);
  if (bar && menu.plainColoursAfterBar) con.Color(menu.plainFg, menu.plainBg);
}

}  // namespace

BarChoice RunBarMenu(Console& con, const BarMenu& menu, int startItem) {
  const int count = static_cast<int>(menu.items.size());
  int current = startItem >= 1 && startItem <= count ? startItem : 1;
  const Key next = menu.direction == BarDirection::kVertical ? keys::kDown : keys::kRight;
  const Key previous = menu.direction == BarDirection::kVertical ? keys::kUp : keys::kLeft;
  // The cursor would blink after the bar; nothing is typed in a menu.
  con.ShowCursor(false);
  WriteItem(con, menu, current, true);
  for (;;) {
    const Key k = con.machine().keyboard.Wait();
    if (k == next || k == previous) {
      WriteItem(con, menu, current, false);
      if (k == next)
        current = current == count ? 1 : current + 1;
      else
        current = current == 1 ? count : current - 1;
      WriteItem(con, menu, current, true);
      continue;
    }
    if (k == keys::kEnter) return {current, k};
    for (const Key& wide : menu.menuWideKeys)
      if (k == wide) return {current, k};
  }
}
