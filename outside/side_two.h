// KVSIDE2: the address side of a card for every live record of a data
// file, laid out as KVFIND prints one; "D" adds the reply card's side.
#pragma once

#include <string>
#include <vector>

#include "cards/address_side.h"
#include "outside/print_session.h"

class SideTwoProgram {
 public:
  explicit SideTwoProgram(Machine& machine) : s_(machine) {}
  std::string Run();

 private:
  SidePlace Start();
  SidePlace FilePrompt();
  SidePlace Ready();
  SidePlace PrintRun();
  CardBytes Card(const AddressRecord& record) const;

  PrintSession s_;
  bool double_ = false;
  CardSender sender_;
  std::vector<std::string> replyAddressee_;
  RecordTable table_;
  std::vector<int> live_;  // positions of the live records, in file order
};
