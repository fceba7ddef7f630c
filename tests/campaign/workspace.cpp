// The workspace is small on purpose: a list a reader can check by eye, one
// deleted record among live ones, every field kind filled.
#include "tests/campaign/workspace.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Makes the parent folders first, which is how B/MAIL comes to exist. Binary mode keeps each \r\n
// as given.
void Write(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << bytes;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string Read(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

// The count of 3 includes the deleted record, which keeps its place as ten empty fields.
std::string WorkspaceList() {
  return " 3 \r\n"
         "\"SMITH\",\"4 OAK LANE\",\"ANN\",\"BOONE\",\"IA\",\"50036\",\"555-1234\",\"C\",\"MS.\",\"ACME\"\r\n"
         "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
         "\"JONES\",\"9 MAPLE AVE\",\"BOB\",\"AMES\",\"IA\",\"50010\",\"555-2\",\"B\",\"MR.\",\"\"\r\n";
}

// 21 card lines, then 21 reply lines of which the even ones are blank. The card lines hold a comma
// and quotes, written as they are.
std::string WorkspaceMessages() {
  std::string out = " 1 \r\n";
  for (int n = 1; n <= 21; ++n) out += "CARD LINE " + std::to_string(n) + ", \"QUOTED\"\r\n";
  for (int n = 1; n <= 21; ++n) out += n % 2 ? "REPLY LINE " + std::to_string(n) + "\r\n" : std::string("\r\n");
  return out;
}

// The first record holds six sender lines and four permit lines, the second six lines for the
// reply; empty ones keep their commas.
std::string WorkspaceHeader() {
  return " 1 \r\n"
         "KORA PRESS,12 ELM ST,,,,AMES IA 50010,BULK RATE,U.S. POSTAGE PAID,,PERMIT NO. 7\r\n"
         "KORA PRESS,REPLY DESK,12 ELM ST,AMES IA 50010,,\r\n";
}

void PrepareWorkspace(const fs::path& home) {
  // Drive A holds no file, so no Write would create its folder.
  fs::create_directories(home / "A");
  Write(home / workspace::kConfig, "\"B\",\"MAIL\"\r\n");
  Write(home / workspace::kList, WorkspaceList());
  Write(home / workspace::kMessages, WorkspaceMessages());
  Write(home / workspace::kHeader, WorkspaceHeader());
}

ScratchHome::ScratchHome(const std::string& tag) {
  static std::atomic<int> counter{0};
  // The process id keeps processes apart and the counter keeps homes within one process apart.
  // Whatever an earlier process with the same id left there is removed before use.
  path_ = fs::temp_directory_path() /
          ("kvcampaign-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(path_);
  fs::create_directories(path_);
}

ScratchHome::~ScratchHome() {
  // With an error code remove_all reports a failure instead of throwing, which would end the
  // program from a destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

Snapshot TakeSnapshot(const fs::path& home) {
  Snapshot out;
  for (const auto& e : fs::recursive_directory_iterator(home)) {
    // Relative names with forward slashes match the paths in the workspace namespace and let
    // snapshots of different homes be compared.
    const std::string name = e.path().lexically_relative(home).generic_string();
    if (name == "LPT1.PRN") continue;
    out[name] = e.is_directory() ? std::string(kFolder) : Read(e.path());
  }
  return out;
}
