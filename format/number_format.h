// Numbers as the programs write them: a sign place in front (a blank when not
// negative) and, written as an item, one blank behind.
#pragma once

#include <string>

// " 3 " for 3, "-3 " for -3.
inline std::string NumberItem(long n) {
  return (n < 0 ? "-" : " ") + std::to_string(n < 0 ? -n : n) + " ";
}
// " 3" for 3: the sign place without the trailing blank.
inline std::string NumberText(long n) { return (n < 0 ? "-" : " ") + std::to_string(n < 0 ? -n : n); }
