// The short random-keys run: a few fixed seeds through the whole suite,
// from KVMENU across every hand-over; the long run is kv_random_keys.
#include <gtest/gtest.h>

#include "tests/campaign/random_keys.h"
#include "tests/campaign/suite_programs.h"

namespace {

constexpr unsigned kSeeds = 6;
constexpr std::uint64_t kKeysPerSeed = 12000;

TEST(RandomKeys, TheSuiteTakesAnyKeysAcrossItsHandOvers) {
  std::map<std::string, ProgramTally> tally;
  for (unsigned seed = 1; seed <= kSeeds; ++seed) {
    const RandomKeysResult r = DriveRandomKeys({.seed = seed, .keys = kKeysPerSeed});
    for (const std::string& f : r.findings) ADD_FAILURE() << f;
    EXPECT_EQ(r.keys, kKeysPerSeed) << "seed " << seed << " ended before its keys were spent";
    for (const auto& [name, t] : r.programs) tally[name].keys += t.keys;
  }
  const auto missing = MissingPrograms();
  for (const std::string& name : SuiteNames()) {
    if (missing.count(name)) continue;
    EXPECT_GT(tally[name].keys, 0u) << name << " never got a key";
  }
}

}  // namespace
