// Opening per write keeps nothing open across a hand-over or a failure.
#include "platform/printer/printer.h"

#include <cstdio>
#include <string>

#include "platform/dos_error.h"
#include "platform/printer/print_reason.h"

void Printer::UseCommand(std::vector<std::string> argv, std::chrono::milliseconds limit) {
  command_ = std::move(argv);
  limit_ = limit;
  DropJob();
}

void Printer::Write(std::string_view bytes) {
  reason_.clear();
  faults_.Check(DeviceOp::kPrint);
  if (!command_.empty()) {
    // A new job begins: the one read before is behind it.
    jobRead_ = false;
    job_.append(bytes);
    return;
  }
  std::FILE* f = std::fopen(file_.c_str(), "ab");
  if (!f) throw DosError(27);
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const bool closed = std::fclose(f) == 0;
  if (!ok || !closed) throw DosError(27);
}

JobEnd Printer::EndJob(const std::function<bool()>& giveUp) {
  if (command_.empty()) return JobEnd::kNothing;
  // A retry after the command read the job and failed: the printer may
  // have it, so it is not sent a second time.
  if (jobRead_) return JobEnd::kUnconfirmed;
  if (job_.empty()) return JobEnd::kNothing;
  reason_.clear();
  const CommandOutcome outcome = RunPrintCommand(command_, job_, limit_, giveUp);
  if (outcome.Printed()) {
    job_.clear();
    return JobEnd::kPrinted;
  }
  reason_ = FailureReason(command_, outcome, limit_, kReasonWidth);
  if (outcome.ReadAll()) {
    job_.clear();
    jobRead_ = true;
    if (outcome.kind == CommandOutcome::Kind::kGivenUp) return JobEnd::kUnconfirmed;
    throw DosError(27);
  }
  if (outcome.kind == CommandOutcome::Kind::kGivenUp) {
    job_.clear();
    return JobEnd::kGivenUp;
  }
  throw DosError(27);
}

void Printer::DropJob() {
  job_.clear();
  jobRead_ = false;
}

std::vector<std::string> CommandWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  char quote = 0;
  for (char c : text) {
    if (quote) {
      if (c == quote) {
        quote = 0;
      } else {
        word += c;
      }
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      inWord = true;
    } else if (c == ' ' || c == '\t' || c == '\n') {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}
