// The reason text is the one the exec launcher gives for a missing file, so
// messages built from it read the same in tests.
#include "platform/virtual/recording_launcher.h"

LaunchResult RecordingLauncher::HandOver(const std::string& program, const ResidentState& state) {
  handOvers.push_back({program, state});
  if (missing.count(program) != 0) return {false, "No such file or directory"};
  return {true, {}};
}
