// What a handler's table says a failure with a given code shows and where
// it leads, read from the table itself: the texts and their places, the
// pauses, the screen commands, the keys its waits take, and its ending.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "recovery/recovery_handler.h"
#include "platform/screen/key.h"

// The values a message takes from the program at the moment of a failure.
struct MessageValues {
  std::string drivePrefix = "B:";
  std::string directoryPrefix = "MAIL\\";
  std::string fileName;
};

struct PlannedText {
  std::optional<Position> at;  // none: wherever the cursor stood
  std::string text;
  bool prefix = false;  // an error line: the step number follows
  // The text that tells what failed: the place that follows may show it
  // again where its own screen has room.
  bool reason = false;
};

// One way a reaction can go: with an answer chosen where its ending asks
// for a key, the keys in order for every wait, and how it ends.
struct ReactionPath {
  std::string answer;            // the key chosen at the ending's question, "" without one
  std::vector<Key> keys;         // one for each wait of the reaction
  std::vector<PlannedText> shown;  // what tells the user; each must be readable
  std::vector<double> pauses;
  std::vector<std::string> commands;
  int tone = 0;                  // ticks of the refusal tone, 0 for none
  Ending::Kind ending = Ending::Kind::kRetry;  // retry, skip or resume
  int place = 0;                 // for a resume
};

// The table's row for `code` ("71", "70, 71" or "other") and every path it can take.
std::string RowOf(const Handler& handler, int code);
std::vector<ReactionPath> PathsOf(const Handler& handler, int code, const MessageValues& values);

// Every code the handlers name in their rows.
std::vector<int> CodesNamed(const std::vector<const Handler*>& handlers);
