// A failed disk, printer or memory operation: the fixed failure code that
// the running program's recovery handler reacts to.
#pragma once

#include <exception>
#include <string>

struct DosError : std::exception {
  explicit DosError(int c) : code(c), text("DOS failure " + std::to_string(c)) {}
  const char* what() const noexcept override { return text.c_str(); }
  int code;
  std::string text;
};

namespace dos {
inline constexpr int kOutOfMemory = 7;
inline constexpr int kSubscriptOutOfRange = 9;
inline constexpr int kTypeMismatch = 13;
inline constexpr int kCannotContinue = 17;
inline constexpr int kDeviceTimeout = 24;
inline constexpr int kDeviceFault = 25;
inline constexpr int kOutOfPaper = 27;
inline constexpr int kBadFileNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kFileAlreadyExists = 58;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kWriteProtected = 70;
inline constexpr int kDriveNotReady = 71;
inline constexpr int kMediaError = 72;
inline constexpr int kRenameAcrossDisks = 74;
inline constexpr int kPathFileAccess = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace dos
