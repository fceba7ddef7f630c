// The programs outside the suite that KVMENU hands over to: the help screen
// and the two postcard print programs. Each hands back to KVMENU.
#pragma once

#include <string>

#include "platform/machine.h"

std::string RunHelp(Machine& machine);
// `side` is 1 or 2.
std::string RunSide(Machine& machine, int side);
