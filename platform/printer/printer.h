// The printer on LPT1: raw bytes appended to LPT1.PRN in the home folder,
// or handed to a command (a real printer's spooler) one job at a time.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk/faults.h"

class Printer {
 public:
  explicit Printer(std::filesystem::path file) : file_(std::move(file)) {}

  // From now on every job goes to the standard input of `argv` (run as
  // given, never through a shell); an empty `argv` goes back to the file.
  // A command that cannot start, stops reading, fails or is still running
  // after `limit` is a printer that is not ready.
  void UseCommand(std::vector<std::string> argv, std::chrono::milliseconds limit = std::chrono::seconds(30));

  // Fails with 27 when the printer file cannot be written. With a command
  // the bytes wait for the end of the job.
  void Write(std::string_view bytes);
  // Ends the job: with a command, the bytes written since the last job go
  // to it now. Fails with 27 when the command fails; the job's bytes are
  // then kept, so that the next EndJob sends the whole job again.
  void EndJob();
  // Forgets the bytes of a job that is not to be printed.
  void DropJob() { job_.clear(); }

  const std::filesystem::path& File() const { return file_; }
  FaultPlan& Faults() { return faults_; }

 private:
  std::filesystem::path file_;
  std::vector<std::string> command_;
  std::chrono::milliseconds limit_{0};
  std::string job_;
  FaultPlan faults_;
};

// The words of a printer command as a user writes it in the environment:
// blanks separate them, and single or double quotes keep blanks in one.
std::vector<std::string> CommandWords(std::string_view text);
