// Confinement under a race: while another thread keeps exchanging a folder
// of the drive with a link out of it, no disk operation reaches outside.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdio.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <thread>

#include "platform/dos_error.h"
#include "platform/disk/host_dir.h"
#include "platform/virtual/virtual_machine.h"
#include "tests/support/file_tree.h"

namespace fs = std::filesystem;

namespace {

// Exchanges `a` and `b` (one a folder, the other a link) as fast as it can
// until it is destroyed, so that any name looked up twice may change between
// the lookups.
class Swapper {
 public:
  Swapper(fs::path a, fs::path b) : a_(std::move(a)), b_(std::move(b)), thread_([this] { Run(); }) {}
  ~Swapper() {
    stop_ = true;
    thread_.join();
  }
  long Swaps() const { return swaps_; }

 private:
  void Run() {
    while (!stop_) {
      if (::renameat2(AT_FDCWD, a_.c_str(), AT_FDCWD, b_.c_str(), RENAME_EXCHANGE) == 0) ++swaps_;
    }
  }
  fs::path a_, b_;
  std::atomic<bool> stop_{false};
  std::atomic<long> swaps_{0};
  std::thread thread_;
};

class DiskRace : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { UseOpenat2ForTests(GetParam()); }
  void TearDown() override { UseOpenat2ForTests(true); }
};

}  // namespace

TEST_P(DiskRace, AFolderSwappedForALinkDuringSavesKeepsEverythingInsideTheDrive) {
  VirtualMachine vm;
  Disk& disk = vm.machine.disk;
  const fs::path outside = vm.home() / "OUTSIDE";
  vm.WriteFile(outside / "LIST1", "OUTSIDE FILE");
  vm.WriteFile(outside / "OLD" / "KEEP", "");
  const fs::path drive = vm.home() / "B";
  fs::create_directories(drive / "MAIL" / "OLD");
  fs::create_directory_symlink(outside, drive / "SWAP");
  const auto outsideBefore = Tree(outside);

  long done = 0;
  {
    const Swapper swapper(drive / "MAIL", drive / "SWAP");
    // Both names, since each of them is the folder half of the time.
    for (int i = 0; i < 400; ++i) {
      for (const char* folder : {"B:\\MAIL\\", "B:\\SWAP\\"}) {
        const std::string f = folder;
        auto attempt = [&](auto&& op) {
          try {
            op();
            ++done;
          } catch (const DosError&) {
          }
        };
        attempt([&] {
          OutFile out = disk.OpenWrite(f + "LIST1");
          out.Write("INSIDE " + std::to_string(i));
          out.Close();
        });
        attempt([&] { disk.CreateEmpty(f + "INTAL"); });
        attempt([&] { disk.OpenRead(f + "LIST1"); });
        attempt([&] { disk.List(f + "*.*"); });
        attempt([&] { disk.Delete(f + "INTAL"); });
        attempt([&] { disk.MakeDir(f + "NEW"); });
        attempt([&] { disk.RemoveDir(f + "NEW"); });
        attempt([&] { disk.RemoveDir(f + "OLD"); });
        attempt([&] { disk.MakeDir(f + "OLD"); });
      }
    }
    EXPECT_GT(swapper.Swaps(), 0);
  }
  EXPECT_GT(done, 0);
  EXPECT_EQ(Tree(outside), outsideBefore);
  EXPECT_EQ(vm.ReadFile(outside / "LIST1"), "OUTSIDE FILE");
}

INSTANTIATE_TEST_SUITE_P(Openat2AndWalk, DiskRace, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "openat2" : "nofollow_walk"; });
