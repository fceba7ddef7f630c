// The disk layer reports failures as fixed codes; a command-line user
// reads them as words.
#include "interop/kvlist_errors.h"

#include "platform/dos_error.h"

// Maps a disk layer code to a short phrase without file name or line end, ready to follow one in a
// message. A path not found and a drive not ready read the same, since both mean a missing folder
// to the user. A code without a case keeps its number, as in "disk failure 99".
std::string DiskFailureText(int code) {
  switch (code) {
    case dos::kFileNotFound: return "no such file";
    case dos::kPathNotFound: return "the folder does not exist";
    case dos::kDriveNotReady: return "the folder does not exist";
    case dos::kBadFileName: return "not a DOS file name (up to 8 characters, a dot and 3 more)";
    case dos::kInputPastEnd: return "the file ends before its last record";
    case dos::kTypeMismatch: return "the first line is not a record count";
    case dos::kSubscriptOutOfRange: return "the record count is below 0 or above 500";
    case dos::kWriteProtected: return "permission denied";
    case dos::kPathFileAccess: return "not a plain file, or a link leading out of its folder";
    case dos::kDiskFull: return "the disk is full";
    case dos::kDeviceIoError: return "input/output error";
    case dos::kTooManyFiles: return "too many open files";
    default: return "disk failure " + std::to_string(code);
  }
}
