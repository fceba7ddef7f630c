// The campaign's own checks catch what they are there for: a file changed
// without a save, a save that loses records, a value the format forbids,
// and a program that no key moves on.
#include <gtest/gtest.h>

#include "common/common_state.h"
#include "datafile/data_file.h"
#include "platform/virtual/virtual_machine.h"
#include "tests/campaign/disk_journal.h"
#include "tests/campaign/file_rules.h"
#include "tests/campaign/random_backend.h"
#include "tests/campaign/workspace.h"

namespace {

TEST(CampaignChecks, AChangeNeedsASaveOfTheRightProgramWritingTheRightThing) {
  VirtualMachine vm("AB");
  PrepareWorkspace(vm.home());
  const Snapshot before = TakeSnapshot(vm.home());
  {
    DiskJournal journal(vm.machine, "KVSIDE1");
    vm.WriteFile(vm.home() / workspace::kList, " 0 \r\n");
    const auto faults = ChangeFaults(before, TakeSnapshot(vm.home()), journal);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("without any save"), std::string::npos) << faults[0];
  }
  vm.WriteFile(vm.home() / workspace::kList, WorkspaceList());
  {
    // A save that writes the list back with a record fewer.
    DiskJournal journal(vm.machine, "KVENTRY");
    RecordTable shorter;
    ReadDataFile(vm.machine.disk, "B:\\MAIL\\LIST1", shorter);
    shorter.SetCount(2);
    WriteDataFile(vm.machine.disk, "B:\\MAIL\\LIST1", shorter);
    const auto faults = ChangeFaults(before, TakeSnapshot(vm.home()), journal);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("lost or changed records"), std::string::npos) << faults[0];
  }
  vm.WriteFile(vm.home() / workspace::kList, WorkspaceList());
  {
    // KVNOTES saving what the common state does not hold.
    DiskJournal journal(vm.machine, "KVNOTES");
    OutFile f = vm.machine.disk.OpenWrite("B:\\MAIL\\CARDS.MSG");
    std::string other = WorkspaceMessages();
    other[5] = 'X';
    f.Write(other);
    CommonState(vm.machine.common).CardMessage(1) = "SOMETHING ELSE";
    f.Close();
    const auto faults = ChangeFaults(before, TakeSnapshot(vm.home()), journal);
    ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "" : faults[0]);
    EXPECT_NE(faults[0].find("holds what no save"), std::string::npos) << faults[0];
  }
}

TEST(CampaignChecks, ValuesAndFilesTheFormatsForbid) {
  std::array<std::string, kCommonValues> common{};
  CommonState s(common);
  EXPECT_TRUE(CommonStateFaults(common).empty());
  s.ReturnAddress(2) = "12 ELM ST, APT 4";
  s.CardMessage(3) = "A LINE\rWITH A CR";
  s.ReplyMessageFlag() = "MAYBE";
  EXPECT_EQ(CommonStateFaults(common).size(), 3u);

  EXPECT_TRUE(DataFileFaults(WorkspaceList()).empty());
  EXPECT_FALSE(DataFileFaults(" 1 \r\n\"A\",\"B\"\r\n").empty()) << "a record of two fields";
  EXPECT_FALSE(DataFileFaults(" 1 \r\n\"A\"  ,\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n").empty())
      << "not in the form a save writes";
  EXPECT_TRUE(MessageFileFaults(WorkspaceMessages()).empty());
  EXPECT_FALSE(MessageFileFaults(WorkspaceMessages() + "\r\n").empty());
  EXPECT_TRUE(HeaderFileFaults(WorkspaceHeader()).empty());
  EXPECT_FALSE(HeaderFileFaults(" 1 \r\nA,B\r\n").empty());
}

// A wait that takes every key and shows nothing new, and a loop that never
// asks for a key, are both found within their bounds.
TEST(CampaignChecks, AProgramNoKeyMovesOnIsFound) {
  VirtualMachine vm("AB");
  RandomKeyBackend keys(1, 1'000'000);
  Machine m(keys, vm.home());
  EXPECT_THROW(
      {
        for (;;) m.keyboard.Wait();
      },
      Stuck);
  EXPECT_LE(keys.KeysDriven(), static_cast<std::uint64_t>(RandomKeyBackend::kKeysWithoutChange) + 1);

  EXPECT_THROW(
      {
        for (;;) m.clock.Pause(1);
      },
      Stuck);

  // A screen that answers each key goes on as long as there are keys.
  RandomKeyBackend budget(2, 5000);
  Machine n(budget, vm.home());
  EXPECT_THROW(
      {
        for (int i = 0;; ++i) {
          n.display.Locate(1, 1);
          n.display.Write(std::to_string(i));
          n.keyboard.Wait();
        }
      },
      KeysSpent);
  EXPECT_EQ(budget.KeysDriven(), 5000u);
}

}  // namespace
