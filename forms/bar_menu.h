// Arrow-key menus whose current item is an inverted bar: one table-driven
// routine for every menu of the suite.
#pragma once

#include <string>
#include <vector>

#include "platform/screen/key.h"
#include "screenmgr/console.h"

struct BarItem {
  std::string text;  // written exactly as it stands, trailing blanks included
  int row;
  int col;
};

enum class BarDirection { kVertical, kHorizontal };

struct BarMenu {
  std::vector<BarItem> items;
  BarDirection direction;
  int plainFg;
  int plainBg;
  std::vector<Key> menuWideKeys;
  // The directory menu puts its plain colours back as soon as the bar is
  // written; every other menu leaves the bar colours in force.
  bool plainColoursAfterBar = false;
};

inline constexpr int kBarFg = 0;
inline constexpr int kBarBg = 15;

struct BarChoice {
  int item;  // 1-based item under the bar
  Key key;   // Enter or the menu-wide key that ended the menu
};

// Runs the menu with the bar on `startItem`; it never ends on its own.
BarChoice RunBarMenu(Console& console, const BarMenu& menu, int startItem = 1);
