// Generations differ in length as well as in text, so a file cut short or
// mixed from two saves never passes for a whole one.
#include "tests/crash/save_kinds.h"

#include "common/config_record.h"
#include "format/number_format.h"
#include "datafile/data_file.h"
#include "datafile/record_table.h"
#include "head/header_file.h"
#include "notes/message_file.h"

namespace {

// A text of `width` characters carrying the generation and a position.
std::string Filled(long generation, int position, int width) {
  std::string text = std::to_string(generation) + "-" + std::to_string(position) + " ";
  while (static_cast<int>(text.size()) < width) text += static_cast<char>('A' + (generation + position + text.size()) % 26);
  text.resize(static_cast<std::size_t>(width));
  return text;
}

int RecordCount(long generation) { return 1 + static_cast<int>((generation * 7919) % RecordTable::kCapacity); }

RecordTable Table(long generation) {
  RecordTable table;
  const int count = RecordCount(generation);
  for (int k = 1; k <= count; ++k) {
    for (int f = 1; f <= AddressRecord::kFieldCount; ++f)
      table.At(k).Field(f) = Filled(generation, k * 10 + f, FieldMaxLength(f) - (k + f) % 3);
  }
  table.SetCount(count);
  return table;
}

// What KVNOTES writes: the count line, then the 42 message lines one
// write each.
std::vector<std::string> MessageLines(long generation) {
  std::vector<std::string> lines{NumberItem(1)};
  for (int n = 1; n <= 2 * kMessageLines; ++n)
    lines.push_back(Filled(generation, n, MessageLineWidth((n - 1) % kMessageLines + 1) - n % 7));
  return lines;
}

// A header file as KVHEAD writes it: the count line, the ten header fields
// and the six reply-address fields, each line through its own writer.
std::vector<std::string> HeaderLines(long generation) {
  using namespace header_file;
  std::vector<std::string> header, reply;
  for (int n = 0; n < kHeaderFields; ++n)
    header.push_back(Filled(generation, n, HeaderWidths()[static_cast<std::size_t>(n)] - n % 3));
  for (int n = 0; n < kReplyLines; ++n)
    reply.push_back(Filled(generation, 10 + n, ReplyWidths()[static_cast<std::size_t>(n)] - n % 4));
  return {CountLine(), FieldsLine(header, HeaderWidths()), FieldsLine(reply, ReplyWidths())};
}

std::string ConfigPath(long generation) { return "MAIL\\G" + std::to_string(generation); }

// One write a line, as the programs write them; `ends` is what each line
// still needs after it.
void WriteLines(Disk& disk, const char* path, const std::vector<std::string>& lines, std::string_view ends) {
  OutFile f = disk.OpenWrite(path);
  for (const auto& line : lines) f.Write(line + std::string(ends));
  f.Close();
}

std::string Joined(const std::vector<std::string>& lines, std::string_view ends) {
  std::string out;
  for (const auto& line : lines) out += line + std::string(ends);
  return out;
}

}  // namespace

const SaveKindInfo* FindSaveKind(std::string_view name) {
  for (const auto& info : kSaveKinds)
    if (name == info.name) return &info;
  return nullptr;
}

std::string SavedBytes(SaveKind kind, long generation) {
  switch (kind) {
    case SaveKind::kDataFile: {
      const RecordTable table = Table(generation);
      std::string out = CountLine(table.Count());
      for (int k = 1; k <= table.Count(); ++k) out += RecordLine(table.At(k));
      return out;
    }
    case SaveKind::kMessageFile:
      return Joined(MessageLines(generation), "\r\n");
    case SaveKind::kHeaderFile:
      return Joined(HeaderLines(generation), "");
    case SaveKind::kConfig:
      return "\"B\",\"" + ConfigPath(generation) + "\"\r\n";
  }
  return {};
}

void SaveGeneration(Disk& disk, SaveKind kind, long generation) {
  const char* path = nullptr;
  for (const auto& info : kSaveKinds)
    if (info.kind == kind) path = info.dosPath;
  switch (kind) {
    case SaveKind::kDataFile:
      WriteDataFile(disk, path, Table(generation));
      return;
    case SaveKind::kMessageFile:
      WriteLines(disk, path, MessageLines(generation), "\r\n");
      return;
    case SaveKind::kHeaderFile:
      WriteLines(disk, path, HeaderLines(generation), "");
      return;
    case SaveKind::kConfig:
      WriteConfigRecord(disk, "B", ConfigPath(generation));
      return;
  }
}
