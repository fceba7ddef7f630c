// The question before a save would replace a file that has changed on the
// disk since it was loaded (another tool wrote it): save elsewhere, replace
// it, or do not save now. Every program that rewrites a loaded file asks it.
#pragma once

#include <functional>
#include <string>

#include "screenmgr/console.h"

enum class ChangedAnswer { kElsewhere, kReplace, kNotNow };

// Clears the screen, names the file (as text) and waits for A, R or N; any
// other key beeps. The screen is left for the caller.
ChangedAnswer AskChangedOnDisk(Console& con, const std::string& fullName);

// The other file of a list: the name typed at row 22 by `read` (empty to
// give up), asked again with a beep while it names a file that is there.
std::string AskOtherListFile(Console& con, const std::function<bool(const std::string&)>& isThere,
                             const std::function<std::string()>& read);
