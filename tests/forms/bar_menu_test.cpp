// The bar menu: wrap-around, ignored keys, menu-wide keys and the colours
// left in force for the action.
#include <gtest/gtest.h>

#include "forms/bar_menu.h"
#include "platform/virtual/virtual_machine.h"

namespace {

BarMenu ThreeItems(BarDirection d, bool plainAfter = false) {
  return BarMenu{{{"ONE  ", 5, 10}, {"TWO  ", 7, 10}, {"THREE", 9, 10}}, d, 15, 1, {keys::kAltH}, plainAfter};
}

struct MoveCase {
  const char* what;
  BarDirection direction;
  std::vector<Key> keys;
  int item;
};

class BarMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(BarMoves, EndsOnTheItemUnderTheBar) {
  const MoveCase& c = GetParam();
  VirtualMachine vm;
  Console con(vm.machine);
  for (Key k : c.keys) vm.backend.Press(k);
  vm.backend.Press(keys::kEnter);
  const BarChoice choice = RunBarMenu(con, ThreeItems(c.direction));
  EXPECT_EQ(choice.item, c.item) << c.what;
  EXPECT_EQ(choice.key, keys::kEnter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BarMoves,
    ::testing::Values(MoveCase{"enter at once", BarDirection::kVertical, {}, 1},
                      MoveCase{"up from the first wraps to the last", BarDirection::kVertical, {keys::kUp}, 3},
                      MoveCase{"down from the last wraps to the first", BarDirection::kVertical,
                               {keys::kDown, keys::kDown, keys::kDown}, 1},
                      MoveCase{"left and right do nothing in a vertical menu", BarDirection::kVertical,
                               {keys::kRight, keys::kLeft, keys::kDown}, 2},
                      MoveCase{"other keys are ignored", BarDirection::kVertical,
                               {Key::Char('x'), keys::kEsc, keys::kF1, keys::kDown}, 2},
                      MoveCase{"left from the first wraps", BarDirection::kHorizontal, {keys::kLeft}, 3},
                      MoveCase{"up and down do nothing in a horizontal menu", BarDirection::kHorizontal,
                               {keys::kDown, keys::kUp, keys::kRight}, 2}));

TEST(BarMenu, BarMovesAndThePlainItemIsWrittenBack) {
  VirtualMachine vm;
  Console con(vm.machine);
  vm.backend.Press(keys::kDown);
  try {
    RunBarMenu(con, ThreeItems(BarDirection::kVertical));
  } catch (const ScriptExhausted&) {
  }
  const Display& d = vm.machine.display;
  EXPECT_EQ(d.Text(5, 10, 5), "ONE  ");
  EXPECT_EQ(d.At(5, 14).fg, 15);
  EXPECT_EQ(d.At(5, 14).bg, 1) << "trailing blanks are part of the item";
  EXPECT_EQ(d.Text(7, 10, 5), "TWO  ");
  EXPECT_EQ(d.At(7, 14).fg, 0);
  EXPECT_EQ(d.At(7, 14).bg, 15);
}

TEST(BarMenu, ColoursInForceAfterEnter) {
  for (bool plainAfter : {false, true}) {
    VirtualMachine vm;
    Console con(vm.machine);
    vm.backend.Press(keys::kEnter);
    RunBarMenu(con, ThreeItems(BarDirection::kHorizontal, plainAfter));
    EXPECT_EQ(vm.machine.display.Fg(), plainAfter ? 15 : 0);
    EXPECT_EQ(vm.machine.display.Bg(), plainAfter ? 1 : 15);
  }
}

TEST(BarMenu, MenuWideKeyEndsWithTheItem) {
  VirtualMachine vm;
  Console con(vm.machine);
  vm.backend.Press(keys::kDown);
  vm.backend.Press(keys::kAltH);
  const BarChoice choice = RunBarMenu(con, ThreeItems(BarDirection::kVertical));
  EXPECT_EQ(choice.item, 2);
  EXPECT_EQ(choice.key, keys::kAltH);
}

}  // namespace
