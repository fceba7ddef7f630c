// CONFIG.DRV as other tools may have written it, and as KVMENU writes it.
#include <gtest/gtest.h>

#include "common/config_record.h"
#include "platform/virtual/virtual_machine.h"

namespace {

// One row of the table: the file's bytes and the drive value the caller holds before the read,
// then the drive and path expected after it. driveBefore matters in the rows whose file supplies
// no drive, where "D" must come back unchanged.
struct ConfigCase {
  const char* what;
  std::string bytes;  // the file; "<none>" for a missing file
  std::string driveBefore;
  std::string drive;
  std::string path;
};

class ConfigRead : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ConfigRead, SetsDriveAndPath) {
  const ConfigCase& c = GetParam();
  VirtualMachine vm;
  // An empty string still creates a file of no bytes, so a missing file and an empty one are
  // separate cases.
  if (c.bytes != "<none>") vm.WriteFile(vm.home() / "CONFIG.DRV", c.bytes);
  std::string drive = c.driveBefore;
  // No row expects "OLD", so the path must be replaced even when there is no file, while the drive
  // is kept.
  std::string path = "OLD";
  ReadConfigRecord(vm.machine.disk, drive, path);
  EXPECT_EQ(drive, c.drive) << c.what;
  EXPECT_EQ(path, c.path) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigRead,
    ::testing::Values(
        ConfigCase{"quoted", "\"B\",\"MAIL\"\r\n", "", "B", "MAIL"},
        ConfigCase{"root", "\"A\",\"\"\r\n", "", "A", ""},
        ConfigCase{"unquoted from another tool", "B,MAIL\r\n", "", "B", "MAIL"},
        ConfigCase{"unquoted path loses leading blanks", "B,   MAIL\r\n", "", "B", "MAIL"},
        ConfigCase{"quoted path keeps leading blanks", "\"B\",\"  MAIL\"\r\n", "", "B", "  MAIL"},
        ConfigCase{"drive letter only", "\"C\"\r\n", "", "C", ""},
        ConfigCase{"no line end", "\"B\",\"MAIL\\OLD\"", "", "B", "MAIL\\OLD"},
        ConfigCase{"comma inside quotes", "\"B\",\"A,B\"\r\n", "", "B", "A,B"},
        ConfigCase{"missing file keeps the drive", "<none>", "D", "D", ""},
        ConfigCase{"empty file keeps the drive", "", "D", "D", ""},
        ConfigCase{"empty drive keeps the drive", "\"\",\"MAIL\"\r\n", "D", "D", "MAIL"},
        ConfigCase{"only the first line counts", "\"B\",\"ONE\"\r\n\"C\",\"TWO\"\r\n", "", "B", "ONE"},
        ConfigCase{"a lone CR ends the line", "B,MA\rIL\r\n", "", "B", "MA"}));

TEST(ConfigWrite, WritesTheExactBytes) {
  VirtualMachine vm;
  WriteConfigRecord(vm.machine.disk, "B", "MAIL");
  // The bytes are spelled in hex to pin quotes, comma and CR LF: 12 bytes here. The second record
  // has only 8, so a tail left over from the first would show.
  EXPECT_EQ(vm.ReadFile(vm.home() / "CONFIG.DRV"), "\x22\x42\x22\x2C\x22\x4D\x41\x49\x4C\x22\x0D\x0A");
  WriteConfigRecord(vm.machine.disk, "A", "");
  EXPECT_EQ(vm.ReadFile(vm.home() / "CONFIG.DRV"), "\x22\x41\x22\x2C\x22\x22\x0D\x0A");
  std::string drive, path;
  ReadConfigRecord(vm.machine.disk, drive, path);
  EXPECT_EQ(drive, "A");
  EXPECT_EQ(path, "");
}

}  // namespace
