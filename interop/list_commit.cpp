// Syncs issued together share the file system's journal commits, so two
// hundred lists take about the time of a few rather than of two hundred.
// Each writer is closed by exactly one thread; nothing else is shared.
#include "interop/list_commit.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/dos_error.h"

std::vector<int> CloseAll(std::vector<DataFileWriter>& writers) {
  std::vector<int> codes(writers.size(), 0);
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < writers.size();) {
      try {
        writers[i].Close();
      } catch (const DosError& e) {
        codes[i] = e.code;
      }
    }
  };
  const std::size_t count = std::min<std::size_t>(16, writers.size());
  if (count <= 1) {
    work();
    return codes;
  }
  std::vector<std::jthread> threads;
  for (std::size_t t = 0; t < count; ++t) threads.emplace_back(work);
  return codes;
}
