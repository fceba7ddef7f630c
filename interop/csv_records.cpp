// Rows shorter than the header are common where a spreadsheet left off
// empty cells at the end; the missing cells are empty fields.
#include "interop/csv_records.h"

#include "interop/csv.h"
#include "interop/kvlist_errors.h"

void CsvRecords(InputText& text, const std::vector<MapChoice>& choices, SourceSink& sink) {
  CsvReader reader(text);
  CsvRow header;
  if (!reader.Next(header)) throw RefusedInput(text.Shown() + ": the file is empty; its first line must name the columns");
  const ColumnMap map = MatchColumns(header.fields, choices);
  for (const auto& note : map.notes) sink.Note(note);

  const std::size_t width = header.fields.size();
  CsvRow row;
  while (reader.Next(row)) {
    SourceRecord record;
    record.origin = "line " + std::to_string(row.line);
    for (std::size_t f = 0; f < map.column.size(); ++f) {
      const int col = map.column[f];
      if (col != ColumnMap::kNone && static_cast<std::size_t>(col) < row.fields.size()) {
        record.fields[f] = row.fields[static_cast<std::size_t>(col)];
      }
    }
    if (row.fields.size() != width) {
      record.notes.push_back(std::to_string(row.fields.size()) + " columns where the first line has " +
                             std::to_string(width) +
                             (row.fields.size() < width ? ": the missing ones are empty" : ": the extra ones are not used"));
    }
    sink.Record(std::move(record));
  }
}

SourceFile CsvRecords(std::string_view text, std::string_view shownName, const std::vector<MapChoice>& choices) {
  InputText input(text, std::string(shownName));
  SourceFile file;
  CsvRecords(input, choices, file);
  return file;
}
