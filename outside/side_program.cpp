// KVSIDE1 and KVSIDE2 stand in for the postcard print programs: they show
// what the suite handed them, so a user can see that the hand-over works.
#include "common/common_state.h"
#include "outside/frame.h"
#include "outside/outside_programs.h"

namespace {

// The label is filled with dots to 22 characters, so the flags line up: "PERMIT STAMP" has 12
// letters and gets 10 dots. A longer label would be cut. An empty flag is shown as NO.
std::string Part(const std::string& label, const std::string& flag) {
  std::string l = label;
  l.resize(22, '.');
  return "  " + l + " " + (flag.empty() ? "NO" : flag);
}

}  // namespace

// Only shows values from the common state and changes none of them. Any `side` other than 1 is
// treated as side two.
std::string RunSide(Machine& m, int side) {
  Console con(m);
  CommonState state(m.common);
  con.ShowCursor(false);
  const std::string name = side == 1 ? "KVSIDE1" : "KVSIDE2";
  DrawFrame(con, name + " - POSTCARD PRINTING, SIDE " + (side == 1 ? "ONE" : "TWO"), 15, 1);
  const std::string& type = state.PrintType();
  // A type other than S or D is shown as it was received, so an unexpected or empty value can be
  // seen on the panel.
  const std::string typeText = type == "S" ? "S  (single)" : type == "D" ? "D  (double)" : type;
  WriteLines(con, 3, 4,
             {
                 "This print program has not been installed yet. It received:",
                 "",
                 "  PRINT TYPE ........... " + typeText,
                 "  DATA ADDRESS ......... " + state.DataAddress(),
                 "",
                 Part("RETURN ADDRESS", state.ReturnAddressFlag()),
                 Part("PERMIT STAMP", state.PermitStampFlag()),
                 Part("CARD MESSAGE", state.CardMessageFlag()),
                 Part("REPLY MESSAGE", state.ReplyMessageFlag()),
                 Part("REPLY ADDRESS", state.ReplyAddressFlag()),
                 "",
                 "  FIRST CARD MESSAGE LINE: " + state.CardMessage(1),
                 "  FIRST RETURN ADDRESS LINE: " + state.ReturnAddress(1),
             });
  con.Color(0, 7);
  con.At(24, 26, " PRESS ANY KEY TO RETURN ");
  // Any key ends the panel, and control then goes back to the menu program.
  m.keyboard.Wait();
  return "KVMENU";
}
