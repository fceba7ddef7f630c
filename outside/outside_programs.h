// The programs outside the suite that KVMENU hands over to: the help screen
// and the two postcard print programs. Each hands back to KVMENU.
#pragma once

#include <string>

#include "platform/machine.h"

std::string RunHelp(Machine& machine);
// KVSIDE1: the message side of a run of cards.
std::string RunSideOne(Machine& machine);
// KVSIDE2: the address side of a card for every live record of a data file.
std::string RunSideTwo(Machine& machine);
