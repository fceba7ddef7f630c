// What the editing passes of the two editors do alike: a field overwritten
// with periods, the help shown over the pass, and the yes/no confirmation.
#pragma once

#include <string_view>

#include "screenmgr/console.h"

// `width` periods from the field's first column.
void OverwriteWithPeriods(Console& console, int row, int col, int width);

// The display saved with `saveCommand` ("~X:B=#1/" or "~X:B+#1/"), the help
// screen HELP1 of the current library until Esc (other keys do nothing),
// and the display put back as it was.
void ShowHelpUntilEsc(Console& console, std::string_view saveCommand);

// Waits for Y or N, in either case, and tells which; every other key is
// answered with a 40 Hz tone and the wait goes on.
bool AnsweredYes(Console& console);
