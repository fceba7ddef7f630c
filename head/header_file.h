// What a header file holds and how its lines are read and written: the
// count line, the ten header fields, the six reply-address fields.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "platform/disk/disk.h"

namespace header_file {

inline constexpr int kReturnLines = 6;
inline constexpr int kPermitLines = 4;
inline constexpr int kReplyLines = 6;
inline constexpr int kReturnWidth = 26;
inline constexpr int kPermitWidth = 19;
inline constexpr int kReplyWidth = 40;

inline constexpr int kHeaderFields = kReturnLines + kPermitLines;  // line 2
inline constexpr int kAllFields = kHeaderFields + kReplyLines;     // lines 2 and 3

// The widths of the fields of line 2 and of line 3, in file order.
std::span<const int> HeaderWidths();
std::span<const int> ReplyWidths();

// A field as the common state may hold it: what an editor could have typed
// into a field `width` wide. Control characters, double quotes and commas
// are dropped (the file has no quoting, so a comma could never come back
// as the same field), and so are periods in front, which no editor takes
// as the first character; the text is cut to the width, trailing blanks go.
// Leading blanks and everything else stay, so a value typed in KVHEAD
// comes back from its file exactly.
std::string Cleaned(std::string_view field, int width);

// The largest header file: the count line and both lines with every field
// at its width, even in double quotes. A longer file fails with 57 when it
// is opened, before it is read.
std::size_t MaxHeaderFileBytes();
InFile OpenHeaderFile(Disk& disk, std::string_view fullName);

// " 1 " and the line end.
std::string CountLine();
// The fields joined by single commas, each cleaned to its width, and the
// line end: exactly one comma fewer than there are fields.
std::string FieldsLine(std::span<const std::string> values, std::span<const int> widths);

// Reading from an open file. A read that fails consumes nothing, so a
// recovery handler can retry it: past the end 62, a count line that holds
// no number 13.
void ReadCountLine(InFile& in);
// One whole line split into as many fields as `widths` has: commas
// separate; a field in double quotes is taken without them, commas inside
// included; fields missing at the end of the line are empty, fields after
// the last are never read. Every field comes back Cleaned.
void ReadFieldsLine(InFile& in, std::span<const int> widths, std::span<std::string> values);

// A whole file read as KVHEAD reads it, without a disk: the sixteen values
// in file order (return address 1-6, permit stamp 1-4, reply address 1-6),
// how many of them were read (0, 10 or 16) and the failure code the reading
// stopped with (0 when all sixteen were read).
struct Contents {
  std::array<std::string, kAllFields> values;
  int valuesRead = 0;
  int failure = 0;
};
Contents Read(std::string_view bytes);

}  // namespace header_file
