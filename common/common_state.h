// The 67 values that cross every hand-over, by name, and the drive prefix,
// directory prefix and full names every program derives from them.
#pragma once

#include <array>
#include <stdexcept>
#include <string>

#include "platform/resident_state.h"

class CommonState {
 public:
  explicit CommonState(std::array<std::string, kCommonValues>& values) : v_(values) {}

  // Field `n` in the order of the hand-over, counted from 1.
  std::string& Field(int n) { return v_.at(static_cast<std::size_t>(n - 1)); }

  std::string& DataDrive() { return Field(1); }
  std::string& DataPath() { return Field(2); }
  std::string& ReturnAddress(int line) { return Field(2 + Line(line, 6)); }   // 3-8
  std::string& PermitStamp(int line) { return Field(8 + Line(line, 4)); }     // 9-12
  std::string& ReturnAddressFlag() { return Field(13); }
  std::string& PermitStampFlag() { return Field(14); }
  std::string& MenuStarted() { return Field(15); }
  std::string& CardMessageFlag() { return Field(16); }
  std::string& ReplyMessageFlag() { return Field(17); }
  std::string& CardMessage(int line) { return Field(17 + Line(line, 21)); }   // 18-38
  std::string& ReplyMessage(int line) { return Field(38 + Line(line, 21)); }  // 39-59
  std::string& ReplyAddress(int line) { return Field(59 + Line(line, 6)); }   // 60-65
  std::string& PrintType() { return Field(66); }
  std::string& ReplyAddressFlag() { return Field(67); }

  // "B:"
  std::string DrivePrefix() { return DataDrive() + ":"; }
  // "MAIL\", or nothing for the root.
  std::string DirectoryPrefix() { return DataPath().empty() ? std::string() : DataPath() + "\\"; }
  // "B:\MAIL\" — where the data files lie.
  std::string DataAddress() { return DrivePrefix() + "\\" + DirectoryPrefix(); }
  // "B:\MAIL\LIST1"
  std::string FullName(const std::string& file) { return DataAddress() + file; }

 private:
  // A line outside the block is a programming fault, not a value to write
  // over another line.
  static int Line(int line, int lines) {
    if (line < 1 || line > lines) throw std::out_of_range("common state line " + std::to_string(line));
    return line;
  }
  std::array<std::string, kCommonValues>& v_;
};

inline constexpr const char* kMenuStartedMarker = "STARTED";
