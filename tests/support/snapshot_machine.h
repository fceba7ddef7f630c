// A test machine with a console ready, for tests of the shared routines that
// write through one; the backend keeps the screen at every stop.
#pragma once

#include "platform/virtual/virtual_machine.h"
#include "screenmgr/console.h"

class SnapshotMachine : public VirtualMachine {
 public:
  SnapshotMachine() : console(machine) {}
  Console console;
};
