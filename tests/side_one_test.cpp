// KVSIDE1 on the virtual machine: the message side of a run of cards, the
// number typed or counted from a data file, the reply message for "D".
#include "tests/side_fixture.h"

#include "platform/faults.h"

namespace {

using SideOne = SideTest;

TEST(SideOneRun, PrintsTheNumberOfCardsTypedOrCounted) {
  struct Case {
    const char* type;
    bool fromFile;
  } cases[] = {{"S", false}, {"D", false}, {"S", true}, {"D", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + (c.fromFile ? " counted" : " typed"));
    SideRig rig;
    rig.state.PrintType() = c.type;
    const auto before = rig.vm.machine.common;
    if (c.fromFile) {
      rig.Answer("F");
      rig.Answer("LIST1");
    } else {
      rig.Answer("3");
    }
    rig.Press(keys::kEnter);
    rig.WhilePrinting(3);
    rig.Type("x");
    EXPECT_EQ(rig.RunOne(), "KVMENU");
    EXPECT_EQ(rig.Printed(), PrinterFixture(std::string("side1_") + (*c.type == 'S' ? "single" : "double") + ".prn"));
    if (c.fromFile) {
      EXPECT_TRUE(rig.EverShown(18, 5, "ONE FOR EACH LIVE RECORD OF B:\\MAIL\\LIST1"));
    }
    EXPECT_TRUE(rig.Shows(" 3 OF 3 CARDS PRINTED."));
    EXPECT_EQ(rig.vm.machine.common, before);
  }
}
}  // namespace
