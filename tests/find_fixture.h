// KVFIND on the virtual machine: the list programs' fixture, the keys that
// load a list, and what the match listing showed.
#pragma once

#include "find/find_program.h"
#include "tests/list_program_fixture.h"

class FindTest : public ListProgramTest {
 public:
  static std::string Named(const std::string& last) { return Line({last, "", "", "", "", "", "", "", "", ""}); }

 protected:
  // The space bar on the start screen and the file name at the prompt: the
  // search menu follows when the file loads.
  void Open(const std::string& name) {
    Keys(" ");
    Answer(name);
  }

  std::string Run() { return RunToEnd([&] { return RunFind(vm.machine); }); }

  std::string Printed() const {
    const auto file = vm.home() / "LPT1.PRN";
    return std::filesystem::exists(file) ? vm.ReadFile(file) : std::string();
  }
  bool OnSearchMenu() const { return !Log().empty() && Log().back() == "~X:S=SRSORT/"; }

  // The record numbers the listing showed, in order, each time it came to
  // one (a record shown again after a print counts once).
  std::vector<int> Listed() const {
    std::vector<int> out;
    int last = 0;
    for (const Stop& s : vm.backend.stops) {
      if (s.Text(3, 1, 7) != "RECORD " || s.Text(15, 1, 11) != "ENTER SPACE") {
        last = 0;
        continue;
      }
      const int k = std::stoi(s.Text(3, 8, 5));
      if (k != last) out.push_back(k);
      last = k;
    }
    return out;
  }
};
