// Screens of the libraries: parsing a screen source into cells, and finding
// a screen of a library by the name the programs send.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/screen/cell.h"

struct ScreenImage {
  std::string name;
  CellGrid cells{};
};

// Reads one screen source (the format is described in screens/README.md).
// Throws std::runtime_error naming the line at fault.
ScreenImage ParseScreenSource(std::string_view source);

// The screen `name` of `library`, parsed on first use; nullptr when there is
// no such screen or its source does not parse.
const ScreenImage* FindScreen(std::string_view library, std::string_view name);

struct ScreenEntry {
  std::string library;
  std::string name;
  std::string file;
};
// Every embedded screen, for tests that check the libraries.
std::vector<ScreenEntry> AllScreens();
