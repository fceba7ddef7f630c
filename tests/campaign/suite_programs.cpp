// One table from name to run, so that a driver follows a hand-over the way
// the launcher does: by the name the program returned.
#include "tests/campaign/suite_programs.h"

#include <map>

#include "entry/entry_program.h"
#include "find/find_program.h"
#include "head/head_program.h"
#include "menu/menu_program.h"
#include "notes/notes_program.h"
#include "outside/outside_programs.h"

namespace {

const std::map<std::string, ProgramRun>& Programs() {
  static const std::map<std::string, ProgramRun> programs{
      {"KVMENU", RunMenu},     {"KVENTRY", RunEntry},   {"KVFIND", RunFind},   {"KVNOTES", RunNotes}, {"KVHEAD", RunHead},
      {"KVSIDE1", RunSideOne}, {"KVSIDE2", RunSideTwo}, {"HELP", RunHelp},
  };
  return programs;
}

}  // namespace

const ProgramRun* SuiteProgram(const std::string& name) {
  const auto it = Programs().find(name);
  return it == Programs().end() ? nullptr : &it->second;
}

const std::vector<std::string>& SuiteNames() {
  static const std::vector<std::string> names{"KVMENU", "KVNOTES", "KVHEAD", "KVENTRY", "KVFIND"};
  return names;
}

std::set<std::string> MissingPrograms() {
  std::set<std::string> missing;
  for (const char* name : {"KVNOTES", "KVHEAD", "KVSIDE1", "KVSIDE2", "KVENTRY", "KVFIND", "HELP"})
    if (!SuiteProgram(name)) missing.insert(name);
  return missing;
}
