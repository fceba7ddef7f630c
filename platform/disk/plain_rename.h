// Putting a finished temporary in place of a file: only ever over a plain
// file, never over a device, a pipe, a folder or a link put there meanwhile.
#pragma once

#include <string>

// Renames `from` to `to`, both in the folder `folderFd`. When `to` is there
// and is not a plain file, it stays as it is and this fails with 75; other
// failures throw the DosError of the host error.
void RenameOverPlainFile(int folderFd, const std::string& from, const std::string& to);
