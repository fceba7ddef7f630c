// The fault matrix over the whole suite: each program's routes with every
// failure code its tables name, written out as build/fault_matrix.md.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>

#include "tests/campaign/fault_matrix.h"

namespace {

// The generated table lands beside bin/ in the build folder of the test
// binary, whichever build that is.
std::filesystem::path MatrixFile() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "fault_matrix.md";
}

std::vector<CaseOutcome>& Collected() {
  static std::vector<CaseOutcome> cases;
  return cases;
}

class MatrixFileWriter : public ::testing::Environment {
 public:
  void TearDown() override {
    if (!Collected().empty()) WriteMatrix(Collected(), MatrixFile());
  }
};
const auto* const kWriter = ::testing::AddGlobalTestEnvironment(new MatrixFileWriter);

void RunAll(const std::vector<Route>& routes) {
  for (const Route& route : routes) {
    for (const CaseOutcome& c : RunRoute(route)) {
      for (const std::string& f : c.faults)
        ADD_FAILURE() << c.program << ", " << c.operation << " (" << c.during << "), code " << c.code
                      << (c.answer.empty() ? "" : ", answered " + c.answer) << ": " << f;
      Collected().push_back(c);
    }
  }
}

TEST(FaultMatrix, Menu) { RunAll(MenuRoutes()); }
TEST(FaultMatrix, Entry) { RunAll(EntryRoutes()); }
TEST(FaultMatrix, Find) { RunAll(FindRoutes()); }
TEST(FaultMatrix, Notes) { RunAll(NotesRoutes()); }
TEST(FaultMatrix, Head) { RunAll(HeadRoutes()); }
TEST(FaultMatrix, PrintPrograms) { RunAll(SideRoutes()); }

}  // namespace
