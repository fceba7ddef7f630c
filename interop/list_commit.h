// Putting many written lists in place at once: each one's temporary is
// synced and renamed over its list, side by side, as one import may write
// hundreds of lists and each sync waits for the disk.
#pragma once

#include <vector>

#include "datafile/data_file.h"

// Closes every writer; the failure code of each (0 when it is in place).
std::vector<int> CloseAll(std::vector<DataFileWriter>& writers);
