// Message files as KVNOTES reads them: the count line, then 21 card lines
// and 21 reply lines, each no longer than the line it goes back to.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/disk/disk.h"

inline constexpr int kMessageLines = 21;

// The width of line `n` (1 to 21) of either message: 28 for the first, 55
// for the others.
int MessageLineWidth(int n);

// The largest message file: the count line and 42 lines at full width.
std::size_t MaxMessageFileBytes();

// Opens a message file for reading; one longer than the largest fails
// with 57 unread.
InFile OpenMessageFile(Disk& disk, std::string_view fullName);

// The next line, for line `n` of a message. A line longer than that line's
// width is not one the editor wrote, and could not be shown or printed
// where the line goes: it fails with 57 and leaves the file where it was.
std::string ReadMessageLine(InFile& file, int n);
