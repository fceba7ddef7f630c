// Opening per write keeps nothing open across a hand-over or a failure.
#include "platform/printer/printer.h"

#include <cstdio>
#include <string>

#include "platform/dos_error.h"
#include "platform/printer/print_command.h"

void Printer::UseCommand(std::vector<std::string> argv, std::chrono::milliseconds limit) {
  command_ = std::move(argv);
  limit_ = limit;
  job_.clear();
}

void Printer::Write(std::string_view bytes) {
  faults_.Check(DeviceOp::kPrint);
  if (!command_.empty()) {
    job_.append(bytes);
    return;
  }
  std::FILE* f = std::fopen(file_.c_str(), "ab");
  if (!f) throw DosError(27);
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const bool closed = std::fclose(f) == 0;
  if (!ok || !closed) throw DosError(27);
}

void Printer::EndJob() {
  if (command_.empty() || job_.empty()) return;
  if (!RunPrintCommand(command_, job_, limit_)) throw DosError(27);
  job_.clear();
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
