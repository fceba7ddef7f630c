// The text of an import file: read whole from a file or standard input,
// its byte order mark dropped, and refused unless it is UTF-8.
#pragma once

#include <istream>
#include <string>
#include <string_view>

// "-" reads `in`; anything else is a host file. Fails with RefusedInput.
std::string ReadInput(const std::string& path, std::istream& in);

// The text without a leading UTF-8 byte order mark.
std::string_view WithoutBom(std::string_view text);

// Fails with RefusedInput naming the first line that is not UTF-8.
void RequireUtf8(std::string_view text, std::string_view shownName);

// Text as one readable line: control characters as \n, \t, \r or \xHH.
std::string Printable(std::string_view utf8);
