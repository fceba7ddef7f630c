// Whether one text holds another: the contained search over a whole list,
// at the speed of a scan through its bytes.
#pragma once

#include <string_view>

// True when `part` (not empty) stands somewhere in `text`; the same answer
// as string_view::find, byte for byte, case distinct.
bool HoldsText(std::string_view text, std::string_view part);
