// kvlist run as a user runs it, on the test machine's drive B: the files
// beside it, and what the command printed and returned.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "interop/kvlist_command.h"
#include "platform/virtual/virtual_machine.h"

struct KvlistResult {
  int status;
  std::string out;
  std::string err;
};

class KvlistFixture : public ::testing::Test {
 protected:
  VirtualMachine vm;
  std::filesystem::path dir = vm.home() / "B";

  std::string At(const std::string& name) const { return (dir / name).string(); }
  void Put(const std::string& name, std::string_view bytes) const { vm.WriteFile(dir / name, bytes); }
  std::string Get(const std::string& name) const { return vm.ReadFile(dir / name); }
  KvlistResult Run(std::vector<std::string> args, const std::string& input = "") const {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = KvlistMain(args, in, out, err);
    return {status, out.str(), err.str()};
  }
};
