// kvlist import --split of a million rows into 2000 lists, the whole
// command as a user runs it: reading, converting, setting aside and the
// writing of every list with its flush to the disk, a few lists at a time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "interop/kvlist_command.h"

namespace fs = std::filesystem;

namespace {

void SplitMillionRows(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("kvlist-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir / "out");
  const fs::path csv = dir / "in.csv";
  {
    std::ofstream out(csv, std::ios::binary);
    out << "Last Name,Address,First Name,City,State,ZIP Code,Phone,Class Code,Title,Company\r\n";
    for (int i = 0; i < 1'000'000; ++i)
      out << "NAME" << i << ',' << i << " MAIN ST,JOHN,SPRINGFIELD,IL,62701,555-0100,FRIEND,MR.,ACME\r\n";
  }
  for (auto _ : state) {
    std::istringstream in;
    std::ostringstream out, err;
    const int status =
        KvlistMain({"import", csv.string(), (dir / "out" / "L").string(), "--split", "--force"}, in, out, err);
    if (status != 0) state.SkipWithError(err.str().c_str());
  }
  state.counters["rows/s"] = benchmark::Counter(1e6, benchmark::Counter::kIsIterationInvariantRate);
  fs::remove_all(dir);
}
BENCHMARK(SplitMillionRows)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
