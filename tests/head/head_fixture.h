// A test machine for KVHEAD: the editors' rig with the header menu's bars,
// the way into the sub-menu, header files and whole parts filled in at once.
#pragma once

#include <string>
#include <string_view>

#include "head/head_program.h"
#include "tests/support/editor_rig.h"

class HeadRig : public EditorRig<HeadRig> {
 public:
  std::string Play() { return RunToEnd([&] { return RunHead(machine); }); }

  // The bar of the main menu (column 5) or of the sub-menu (column 43).
  bool BarOn(int row, int col = 5) const { return At(row, col).fg == 0 && At(row, col).bg == 15; }
  // Opens the sub-menu from main item 1 and chooses section 1 (total
  // header), 2 (return address) or 3 (permit stamp).
  HeadRig& Section(int section) { return Enter().Press(keys::kDown, section - 1).Enter(); }

  std::filesystem::path RplFile(const std::string& name) const { return DataFile(name); }
  std::string ReadRpl(const std::string& name) const { return ReadData(name); }
  void WriteRpl(const std::string& name, std::string_view bytes) const { WriteData(name, bytes); }

  void FillHeader(const std::string& ret, const std::string& permit) {
    for (int n = 1; n <= 6; ++n) state.ReturnAddress(n) = ret + std::to_string(n);
    for (int k = 1; k <= 4; ++k) state.PermitStamp(k) = permit + std::to_string(k);
  }
  void FillReply(const std::string& reply) {
    for (int n = 1; n <= 6; ++n) state.ReplyAddress(n) = reply + std::to_string(n);
  }
  void SetFlags(const char* ret, const char* permit, const char* reply) {
    state.ReturnAddressFlag() = ret;
    state.PermitStampFlag() = permit;
    state.ReplyAddressFlag() = reply;
  }
  // The cursor stands at the start of the field of return-address line n,
  // permit line k or reply line n: that line is being edited.
  bool EditingAt(int row, int col) const { return machine.display.Row() == row && machine.display.Col() == col; }
};

class Head : public ::testing::Test, public HeadRig {};

inline constexpr const char* kBoxCommand = "~X:S=PRTMENU,(10,51),(14,80),(16,25)/";
