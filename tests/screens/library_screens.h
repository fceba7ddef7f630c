// Reading the screens of a library in the tests that check a library
// against the program that draws it: text and cells at (row, column).
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "screenmgr/screen_library.h"

inline const ScreenImage& ScreenOf(std::string_view library, const std::string& name) {
  const ScreenImage* img = FindScreen(library, name);
  if (!img) throw std::runtime_error(std::string(library) + " screen " + name + " is missing or does not parse");
  return *img;
}

inline const Cell& CellAt(const ScreenImage& img, int row, int col) {
  return img.cells[static_cast<std::size_t>((row - 1) * kScreenCols + col - 1)];
}

inline std::string TextAt(const ScreenImage& img, int row, int col, int length) {
  std::string out;
  for (int i = 0; i < length; ++i) out += static_cast<char>(CellAt(img, row, col + i).ch);
  return out;
}

// Every screen the program sends exists, and every screen of the library
// parses.
inline void ExpectLibraryWhole(std::string_view library, std::initializer_list<const char*> sent) {
  for (const char* name : sent) EXPECT_NE(FindScreen(library, name), nullptr) << name;
  for (const auto& e : AllScreens()) {
    if (e.library != library) continue;
    EXPECT_NE(FindScreen(library, e.name), nullptr) << e.file << " does not parse";
  }
}
