// The reply address on its own screen: six lines, the same editing keys as
// the header, a confirmation, and a flag of its own.
#include "head/head_program.h"

#include "forms/editing_pass.h"

namespace {
constexpr const char* kReplyScreen = "~X:S=REPLY/";
}  // namespace

void HeadProgram::WriteReplyAddress() {
  con_.Color(14, 0);
  const LinesLayout& rp = kReplyAddressLines;
  for (int n = 1; n <= rp.lines; ++n) con_.TextAt(rp.Row(n), rp.col, OverField(state_.ReplyAddress(n), rp.width));
}

// Nothing here touches the return address, the permit stamp or their flags.
HeadProgram::Place HeadProgram::ReplyEditor() {
  auto emptyLines = [&] {
    for (int n = 1; n <= kReplyAddressLines.lines; ++n) state_.ReplyAddress(n).clear();
  };
  for (;;) {
    con_.Cls();
    con_.Print(kReplyScreen);
    WriteReplyAddress();
    const PartEnd end = EditLines(Part::kReplyAddress);
    if (end == PartEnd::kEsc) return Place::kMenu;
    if (end == PartEnd::kDel) {
      // Del leaves the flag as it is; only End and N say the address is not there.
      emptyLines();
      continue;
    }
    if (end == PartEnd::kEnd) {
      emptyLines();
      WriteReplyAddress();
      state_.ReplyAddressFlag() = "NO";
      return Place::kMenu;
    }

    con_.Print(kReplyScreen);
    WriteReplyAddress();
    con_.Print(kConfirmationBox);
    if (AnsweredYes(con_)) {
      con_.Color(14, 0);
      state_.ReplyAddressFlag() = "YES";
      return Place::kMenu;
    }
    state_.ReplyAddressFlag() = "NO";
  }
}
