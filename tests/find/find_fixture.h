// KVFIND on the virtual machine: the list programs' fixture, the keys that
// load a list, and what the match listing showed.
#pragma once

#include <algorithm>

#include "datafile/text_store.h"
#include "find/find_program.h"
#include "tests/support/list_program_fixture.h"

class FindTest : public ListProgramTest {
 public:
  static std::string Named(const std::string& last) { return Line({last, "", "", "", "", "", "", "", "", ""}); }

  // A record of `characters` in all (0 to 215), its fields filled in file
  // order up to their longest.
  static std::string RecordOf(long characters) {
    std::vector<std::string> fields;
    for (int i = 1; i <= AddressRecord::kFieldCount; ++i) {
      const long n = std::min<long>(characters, FieldMaxLength(i));
      fields.emplace_back(static_cast<std::size_t>(n), static_cast<char>('A' + i));
      characters -= n;
    }
    return Line(fields);
  }
  // A list whose records' texts take `cost` bytes of the memory (at least
  // 40): records at their longest, and shorter ones to make up the rest.
  static std::string ListCosting(long cost) {
    constexpr long kEmpty = 10 * text_store::kDescriptorBytes;
    constexpr long kLongest = kEmpty + 215;
    std::vector<std::string> records;
    while (cost > 2 * kLongest) {
      records.push_back(RecordOf(215));
      cost -= kLongest;
    }
    // What is left, 40 to 510 bytes, takes one record or two.
    if (cost > kLongest) {
      const long first = (cost - 2 * kEmpty) / 2;
      records.push_back(RecordOf(first));
      cost -= kEmpty + first;
    }
    records.push_back(RecordOf(cost - kEmpty));
    std::string out = CountLine(static_cast<int>(records.size()));
    for (const auto& r : records) out += r;
    return out;
  }
  // A list that leaves `free` bytes once it is loaded as `fileName` and
  // before anything is searched for.
  static std::string ListLeaving(long free, const std::string& fileName) {
    return ListCosting(text_store::kSize - text_store::Cost(fileName) - text_store::Cost(std::string()) - free);
  }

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
