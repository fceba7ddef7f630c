// KVSIDE1 and KVSIDE2 before the first card: a part this run prints whose
// flag on the menu is "NO" is named, and the user prints it as it stands or
// goes back to the menu.
#include "tests/outside/side_fixture.h"

#include <functional>

namespace {

TEST(SideParts, APartNotConfirmedIsNamedAndEscGoesBackToTheMenu) {
  struct Case {
    bool sideOne;
    const char* type;
    std::function<void(CommonState&)> unconfirm;
    std::vector<std::string> named;
  } cases[] = {
      {true, "S", [](CommonState& s) { s.CardMessageFlag() = "NO"; }, {"THE CARD MESSAGE"}},
      {true, "D", [](CommonState& s) { s.ReplyMessageFlag() = "NO"; }, {"THE REPLY MESSAGE"}},
      {true, "D", [](CommonState& s) { s.CardMessageFlag() = s.ReplyMessageFlag() = "NO"; },
       {"THE CARD MESSAGE", "THE REPLY MESSAGE"}},
      {false, "S", [](CommonState& s) { s.ReturnAddressFlag() = "NO"; }, {"THE RETURN ADDRESS"}},
      {false, "D",
       [](CommonState& s) { s.ReturnAddressFlag() = s.PermitStampFlag() = s.ReplyAddressFlag() = "NO"; },
       {"THE RETURN ADDRESS", "THE PERMIT STAMP", "THE REPLY ADDRESS"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sideOne ? "KVSIDE1 " : "KVSIDE2 ") + c.type + " " + c.named.back());
    SideRig rig;
    rig.state.PrintType() = c.type;
    c.unconfirm(rig.state);
    rig.Type("y");  // only Enter and Esc answer
    rig.Press(keys::kEsc);
    EXPECT_EQ(c.sideOne ? rig.RunOne() : rig.RunTwo(), "KVMENU");
    // Straight back: no number of cards asked, no data file listed.
    const auto& log = rig.vm.machine.commandLog;
    EXPECT_EQ(CountOf(log, "~X:S=SIDE1/"), c.sideOne ? 1 : 0);
    EXPECT_FALSE(Contains(log, "~X:S=SIDEFILE/"));
    EXPECT_TRUE(rig.EverShown(10, 17, "NOT CONFIRMED (ITS FLAG ON THE MENU IS NO):"));
    for (std::size_t i = 0; i < c.named.size(); ++i)
      EXPECT_TRUE(rig.EverShown(11 + static_cast<int>(i), 17, "    " + c.named[i] + " ")) << c.named[i];
    EXPECT_TRUE(rig.EverShown(15, 25, c.named.size() == 1 ? "PRINT IT AS IT STANDS" : "PRINT THEM AS THEY STAND"));
    EXPECT_TRUE(rig.EverShown(16, 25, "BACK TO THE MAIN MENU"));
    EXPECT_EQ(rig.Printed(), "");
  }
}

// Enter prints as it stands; a part this run does not print is not asked
// about (a reply part for single cards).
TEST(SideParts, EnterPrintsAsItStandsAndAPartNotPrintedIsNotAsked) {
  struct Case {
    bool sideOne;
    std::function<void(CommonState&)> unconfirm;
    bool asked;
    const char* fixture;
  } cases[] = {
      {true, [](CommonState& s) { s.CardMessageFlag() = "NO"; }, true, "side1_single.prn"},
      {true, [](CommonState& s) { s.ReplyMessageFlag() = "NO"; }, false, "side1_single.prn"},
      {false, [](CommonState& s) { s.PermitStampFlag() = ""; }, true, "side2_single.prn"},
      {false, [](CommonState& s) { s.ReplyAddressFlag() = "NO"; }, false, "side2_single.prn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture + std::string(c.asked ? " asked" : " not asked"));
    SideRig rig;
    rig.state.PrintType() = "S";
    c.unconfirm(rig.state);
    if (c.asked) rig.Press(keys::kEnter);
    rig.Answer(c.sideOne ? "3" : "LIST1");
    rig.Press(keys::kEnter);
    rig.WhilePrinting(3);
    rig.Type("x");
    EXPECT_EQ(c.sideOne ? rig.RunOne() : rig.RunTwo(), "KVMENU");
    EXPECT_EQ(rig.EverShown(10, 17, "NOT CONFIRMED (ITS FLAG ON THE MENU IS NO):"), c.asked);
    EXPECT_EQ(rig.Printed(), PrinterFixture(c.fixture));
  }
}

}  // namespace
