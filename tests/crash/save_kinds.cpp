// Generations differ in length as well as in text, so a file cut short or
// mixed from two saves never passes for a whole one.
#include "tests/crash/save_kinds.h"

#include "common/config_record.h"
#include "common/number_format.h"
#include "datafile/data_file.h"
#include "datafile/record_table.h"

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
  for (int n = 1; n <= 42; ++n) lines.push_back(Filled(generation, n, (n % 21 == 1 ? 28 : 55) - n % 7));
  return lines;
}

// A header-shaped file (the count line, ten fields, six fields), saved
// through the same path any header writer takes.
std::vector<std::string> HeaderLines(long generation) {
  std::string returnAndPermit, reply;
  for (int n = 1; n <= 10; ++n) returnAndPermit += (n > 1 ? "," : "") + Filled(generation, n, 20 + n);
  for (int n = 1; n <= 6; ++n) reply += (n > 1 ? "," : "") + Filled(generation, 10 + n, 18 + n);
  return {NumberItem(1), returnAndPermit, reply};
}

std::string ConfigPath(long generation) { return "MAIL\\G" + std::to_string(generation); }

void WriteLines(Disk& disk, const char* path, const std::vector<std::string>& lines) {
  OutFile f = disk.OpenWrite(path);
  for (const auto& line : lines) f.Write(line + "\r\n");
  f.Close();
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += line + "\r\n";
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
      return Joined(MessageLines(generation));
    case SaveKind::kHeaderFile:
      return Joined(HeaderLines(generation));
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
      WriteLines(disk, path, MessageLines(generation));
      return;
    case SaveKind::kHeaderFile:
      WriteLines(disk, path, HeaderLines(generation));
      return;
    case SaveKind::kConfig:
      WriteConfigRecord(disk, "B", ConfigPath(generation));
      return;
  }
}
