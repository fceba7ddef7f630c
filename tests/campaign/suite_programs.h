// The programs a run of the suite can hand over to, by the names the
// hand-overs use, for driving them on the virtual machine in turn.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/terminal/program_main.h"

// The run of the program called `name`; nullptr for a name no program has.
const ProgramRun* SuiteProgram(const std::string& name);

// The five programs of the suite, in menu order.
const std::vector<std::string>& SuiteNames();

// Names a hand-over may use that this build has no program for: the
// recording launcher reports them as missing, as the real one would.
std::set<std::string> MissingPrograms();
