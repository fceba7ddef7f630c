// The printer on LPT1: raw bytes appended to LPT1.PRN in the home folder.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/faults.h"

class Printer {
 public:
  explicit Printer(std::filesystem::path file) : file_(std::move(file)) {}
  // Fails with 27 when the printer file cannot be written.
  void Write(std::string_view bytes);
  const std::filesystem::path& File() const { return file_; }
  FaultPlan& Faults() { return faults_; }

 private:
  std::filesystem::path file_;
  FaultPlan faults_;
};
