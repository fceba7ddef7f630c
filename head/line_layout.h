// Where the lines of the return address, the permit stamp and the reply
// address stand on their screens, and how wide each field is.
#pragma once

#include <string>

#include "head/header_file.h"

struct LinesLayout {
  int lines;
  int firstRow;  // the row of line 1
  int col;
  int width;
  constexpr int Row(int n) const { return firstRow + n - 1; }
};

inline constexpr LinesLayout kReturnAddressLines{header_file::kReturnLines, 10, 6, header_file::kReturnWidth};
inline constexpr LinesLayout kPermitStampLines{header_file::kPermitLines, 11, 36, header_file::kPermitWidth};
inline constexpr LinesLayout kReplyAddressLines{header_file::kReplyLines, 9, 6, header_file::kReplyWidth};

// A line as written over its whole field, cut to the field and filled with
// blanks, so that a line just emptied leaves nothing of its old text behind.
inline std::string OverField(const std::string& text, int width) {
  std::string shown = text.substr(0, static_cast<std::size_t>(width));
  shown.resize(static_cast<std::size_t>(width), ' ');
  return shown;
}

// The lines one editing loop goes through.
enum class HeadPart { kReturnAddress, kPermitStamp, kReplyAddress };

constexpr const LinesLayout& LayoutOf(HeadPart part) {
  switch (part) {
    case HeadPart::kReturnAddress:
      return kReturnAddressLines;
    case HeadPart::kPermitStamp:
      return kPermitStampLines;
    case HeadPart::kReplyAddress:
      break;
  }
  return kReplyAddressLines;
}

// The box that asks whether the entries are correct, over the header and
// over the reply address alike.
inline constexpr const char* kConfirmationBox = "~X:S=PRTMENU,(10,51),(14,80),(16,25)/";
