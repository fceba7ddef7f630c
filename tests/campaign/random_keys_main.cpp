// The long random-keys run: seeds one after another until the keys asked
// for are driven, then a tally by program and every finding.
//
//   kv_random_keys [--seeds FIRST-LAST] [--keys PER_SEED] [--each KEYS]
//                  [--faults CHANCE]
//
// --each goes on from seed to seed until every program of the suite has
// had that many keys; --seeds alone runs exactly the seeds named.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "tests/campaign/random_keys.h"
#include "tests/campaign/suite_programs.h"

namespace {

// The defaults alone are refused: last is 0 and each is 0, so the caller must give --seeds or
// --each. When last is not 0 the seed range decides where the run stops and each is not looked at.
struct Options {
  unsigned first = 1;
  unsigned last = 0;  // 0: as many as --each needs
  std::uint64_t perSeed = 200000;
  std::uint64_t each = 0;
  double faults = 0.2;
};

// Takes the arguments in pairs of flag and value, so a flag at the end without its value fails, as
// does an unknown flag. A flag given twice keeps the later value.
bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    if (!v) return false;
    if (a == "--seeds") {
      // A single number names one seed: "7" fills only first, so last is set to 7 as well, while
      // "3-9" fills both.
      if (std::sscanf(v, "%u-%u", &o.first, &o.last) == 1) o.last = o.first;
    } else if (a == "--keys") {
      o.perSeed = std::strtoull(v, nullptr, 10);
    } else if (a == "--each") {
      o.each = std::strtoull(v, nullptr, 10);
    } else if (a == "--faults") {
      o.faults = std::strtod(v, nullptr);
    } else {
      return false;
    }
    ++i;
  }
  // A perSeed of 0 is refused because --each would then loop without gaining a key. The last test
  // turns down a backward range such as 9-3 even when --each is given.
  return o.perSeed > 0 && (o.last >= o.first || o.each > 0) && (o.last == 0 || o.last >= o.first);
}

// A program not yet in the tally counts as short of keys. The missing ones must be passed over, or
// a run under --each could not reach its end.
bool EachHasEnough(const std::map<std::string, ProgramTally>& t, std::uint64_t each, const std::set<std::string>& missing) {
  for (const std::string& name : SuiteNames()) {
    if (missing.count(name)) continue;
    const auto it = t.find(name);
    if (it == t.end() || it->second.keys < each) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) {
    std::fprintf(stderr, "usage: %s [--seeds FIRST-LAST] [--keys PER_SEED] [--each KEYS] [--faults CHANCE]\n", argv[0]);
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const std::set<std::string> missing = MissingPrograms();
  std::map<std::string, ProgramTally> tally;
  std::uint64_t keys = 0;
  int handOvers = 0, uses = 0, faults = 0, met = 0, findings = 0;
  unsigned seed = o.first;
  for (;; ++seed) {
    if (o.last != 0 && seed > o.last) break;
    if (o.last == 0 && EachHasEnough(tally, o.each, missing)) break;
    const RandomKeysResult r = DriveRandomKeys({.seed = seed, .keys = o.perSeed, .faultChance = o.faults});
    // Adds the keys really driven, which can be fewer than perSeed when a seed ends early.
    keys += r.keys;
    handOvers += r.handOvers;
    uses += r.uses;
    faults += r.faultsPlanned;
    met += r.faultsMet;
    for (const auto& [name, t] : r.programs) {
      tally[name].keys += t.keys;
      tally[name].runs += t.runs;
      tally[name].saves += t.saves;
    }
    for (const std::string& f : r.findings) std::printf("FINDING %s\n\n", f.c_str());
    findings += static_cast<int>(r.findings.size());
    // Flushed after each seed so that findings can be read while a long run goes on, even through
    // a pipe.
    std::fflush(stdout);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The loop leaves seed one past the last one driven: --seeds 3-5 stops at 6 and prints "3-5".
  std::printf("seeds %u-%u, %llu keys in %.1f s; %d hand-overs, %d uses of the suite, %d failures planned, %d met\n",
              o.first, seed - 1, static_cast<unsigned long long>(keys), seconds, handOvers, uses, faults, met);
  for (const auto& [name, t] : tally)
    std::printf("  %-8s %10llu keys  %7d runs  %6d saves checked\n", name.c_str(),
                static_cast<unsigned long long>(t.keys), t.runs, t.saves);
  for (const std::string& name : missing) std::printf("  %-8s not in this build: the menu names it missing\n", name.c_str());
  std::printf("%d findings\n", findings);
  // The exit status is 0 without findings and 1 with some; 2 is kept for a bad command line.
  return findings == 0 ? 0 : 1;
}
