// KVENTRY on the virtual machine: the list programs' fixture, and the keys
// that open and create files and type records.
#pragma once

#include "entry/entry_program.h"
#include "tests/support/list_program_fixture.h"

class EntryTest : public ListProgramTest {
 protected:
  // The ten fields in the order of the form, each ended with Enter.
  void Fields(const std::vector<std::string>& values) {
    for (const auto& v : values) Answer(v);
  }
  // A record of which only the names are typed, then confirmed.
  void NamedRecord(const std::string& last, const std::string& first) {
    Fields({last, first, "", "", "", "", "", "", "", ""});
    Keys("Y");
  }

  // "1" on the start screen and the file name at the prompt.
  void Open(const std::string& name) {
    Keys("1");
    Answer(name);
  }
  // "2" on the start screen and a name that is not there yet.
  void Create(const std::string& name) {
    Keys("2");
    Answer(name);
  }

  std::string Run() { return RunToEnd([&] { return RunEntry(vm.machine); }); }
};
