// Where a mailing list named on the command line lies: a host folder and
// a DOS name in it, so that it is read and written through the same disk
// layer as the programs use.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct ListLocation {
  std::filesystem::path folder;
  std::string dosName;  // upper case, as the programs create it
  std::string shown;    // the folder as the user wrote it, then the DOS name
};

// Fails with UsageError unless the last part is a DOS 8.3 name: the
// programs could not open the list otherwise.
ListLocation LocateList(std::string_view argument);

// LIST1, LIST2, ... (the number before any extension); fails with
// UsageError when a name would pass 8 characters.
std::vector<ListLocation> NumberedLists(const ListLocation& list, int parts);

// True when the folder holds the list, whatever the case of its host name.
bool ListExists(const ListLocation& list);
