// The question before a mailing list with changes not on the disk is left:
// save them to the data file, or go on without them. KVFIND and KVENTRY ask it.
#pragma once

#include <string>

#include "screenmgr/console.h"

enum class ExitAnswer { kSave, kDrop };

// Clears the screen, says `changed` (the count and what happened to the
// records, the file name after it, as text) and waits for S or N; any
// other key beeps. The screen is cleared again before it returns.
ExitAnswer AskExitCheck(Console& con, const std::string& changed, const std::string& fileName);
