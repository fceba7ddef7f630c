// Drawing for the outside programs, which have no screen library of their
// own: a framed panel written straight onto the display.
#pragma once

#include <string>
#include <vector>

#include "screenmgr/console.h"

// Clears the screen to `bg` and draws a double frame with a title in it.
void DrawFrame(Console& con, const std::string& title, int fg, int bg);
// Writes `lines` from `row` at column `col`, one a row.
void WriteLines(Console& con, int row, int col, const std::vector<std::string>& lines);
