// The PC character set: each byte's glyph as Unicode, and the way back from
// UTF-8 text (screen sources, terminal input) to bytes.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// Code point of every CP437 byte; control codes show their PC glyphs.
extern const std::array<char32_t, 256> kCp437ToUnicode;

// The byte whose glyph is `cp`, if there is one. Plain ASCII maps to itself.
std::optional<unsigned char> UnicodeToCp437(char32_t cp);

// UTF-8 text as code points; nullopt when it is malformed.
std::optional<std::u32string> DecodeUtf8(std::string_view utf8);

// Whole UTF-8 text to CP437 bytes; nullopt when a character has no byte or
// the UTF-8 is malformed.
std::optional<std::string> Utf8ToCp437(std::string_view utf8);

// CP437 bytes to UTF-8 for showing them.
std::string Cp437ToUtf8(std::string_view bytes);
// One code point as UTF-8.
std::string EncodeUtf8(char32_t cp);
