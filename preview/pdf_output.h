// The PDF file a user named: written to a hidden temporary beside it and
// put in its place only once it is whole and on the disk.
#pragma once

#include <stdexcept>
#include <string>
#include <sys/stat.h>

namespace preview {

// The reason a file was refused or could not be written, to be shown.
class OutputRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PdfOutput {
 public:
  // Refuses, before anything is made, an output that is a link, exists and
  // is not a regular file (a folder, a device, a FIFO), exists without
  // `force`, or is the input file itself (`input` from fstat, or null).
  PdfOutput(const std::string& path, bool force, const struct stat* input);
  // A temporary that was not committed is removed.
  ~PdfOutput();
  PdfOutput(const PdfOutput&) = delete;
  PdfOutput& operator=(const PdfOutput&) = delete;

  int Fd() const { return fd_; }
  // Flushes the temporary to the disk and renames it over the output,
  // checking the output again first. Throws OutputRefused on any failure;
  // the temporary is then gone and the output as it was.
  void Commit();

 private:
  void Discard();

  std::string path_;
  std::string temp_;
  bool force_;
  int fd_ = -1;
};

}  // namespace preview
