// Everything that can refuse the input is decided before the first list is
// touched: the whole file is read and converted first, every list is
// written to its temporary file, and only then are they put in place.
#include "interop/list_import.h"

#include <algorithm>

#include "datafile/data_file.h"
#include "datafile/record_table.h"
#include "interop/csv_records.h"
#include "interop/input_text.h"
#include "interop/kvlist_errors.h"
#include "interop/list_commit.h"
#include "interop/list_location.h"
#include "interop/record_conversion.h"
#include "interop/vcard.h"
#include "interop/vcard_export.h"
#include "platform/disk/disk.h"
#include "platform/dos_error.h"
#include "platform/disk/dos_path.h"

namespace {

SourceFile ReadSource(const std::string& input, const ImportOptions& options, std::istream& in) {
  const std::string shown = input == "-" ? "standard input" : input;
  const std::string bytes = ReadInput(input, in);
  const std::string_view text = WithoutBom(bytes);
  if (LooksLikeVcard(text) || HasCardExtension(input)) {
    if (!options.maps.empty() || !options.allowEmpty.empty()) {
      throw UsageError("--map and --allow-empty are for CSV files; a vCard names its fields itself");
    }
    return ReadVcards(text, shown);
  }
  RequireUtf8(text, shown);
  return CsvRecords(text, shown, {options.maps, options.allowEmpty});
}

std::vector<ListLocation> Targets(const ListLocation& list, std::size_t records, bool split) {
  const auto capacity = static_cast<std::size_t>(RecordTable::kCapacity);
  if (records <= capacity) return {list};
  if (!split) {
    throw RefusedInput("the file holds " + std::to_string(records) + " records and a list at most " +
                       std::to_string(capacity) + "; --split writes them to " + list.dosName + "1, " + list.dosName +
                       "2, ...");
  }
  return NumberedLists(list, static_cast<int>((records + capacity - 1) / capacity));
}

std::string Plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

void ImportList(const std::string& input, const std::string& list, const ImportOptions& options, std::istream& in,
                std::ostream& err) {
  const ListLocation location = LocateList(list);
  // A list named like an export file is nearly always a mix-up of the two
  // commands; the programs would show it as a list all the same.
  if (HasCsvExtension(list) || HasCardExtension(list)) {
    const std::string ext = location.dosName.substr(location.dosName.rfind('.'));
    const bool csv = HasCsvExtension(list);
    throw UsageError("import makes a mailing list, and " + location.dosName + " would be a list of that name; " +
                     "name it without " + ext + " (kvlist export LIST " + location.dosName + " writes " +
                     (csv ? "a CSV file" : "cards") + ")");
  }
  const SourceFile source = ReadSource(input, options, in);
  const std::vector<ListLocation> targets = Targets(location, source.records.size(), options.split);
  if (!options.force) {
    for (const auto& t : targets)
      if (ListExists(t)) throw RefusedInput(t.shown + " exists; --force replaces it");
  }

  for (const auto& note : source.notes) err << "kvlist: " << note << '\n';
  std::vector<ImportedRecord> records;
  records.reserve(source.records.size());
  std::size_t changed = 0;
  std::string listing;
  std::string unaddressed;
  for (std::size_t i = 0; i < source.records.size(); ++i) {
    records.push_back(ConvertRecord(source.records[i]));
    const auto& r = records.back();
    const std::size_t part = i / RecordTable::kCapacity;
    const int number = static_cast<int>(i % RecordTable::kCapacity) + 1;
    if (HasNoAddress(r.record)) unaddressed += NoAddressLine(r, targets[part].dosName, number);
    if (!r.Changed()) continue;
    ++changed;
    // Standard error writes at once; a listing of thousands of records
    // goes out in large pieces.
    listing += ChangeListing(r, targets[part].dosName, number);
    if (listing.size() > 65536) {
      err << listing;
      listing.clear();
    }
  }
  err << listing << unaddressed;

  Disk disk(location.folder);
  std::string written;
  std::string writing = location.shown;
  std::vector<DataFileWriter> writers;
  try {
    for (std::size_t part = 0; part < targets.size(); ++part) {
      const std::size_t first = part * RecordTable::kCapacity;
      const std::size_t last = std::min(records.size(), first + RecordTable::kCapacity);
      writing = targets[part].shown;
      writers.emplace_back(disk, targets[part].dosName);
      writers.back().WriteCount(static_cast<int>(last - first));
      for (std::size_t i = first; i < last; ++i) writers.back().WriteRecord(records[i].record);
      if (part > 0) written += ", ";
      written += (part == 0 ? Plural(last - first, "record", "records") : std::to_string(last - first)) + " to " +
                 targets[part].shown;
    }
  } catch (const DosError& e) {
    throw RefusedInput("cannot write " + writing + ": " + DiskFailureText(e.code));
  }
  const std::vector<int> codes = CloseAll(writers);
  std::string failed;
  int code = 0;
  std::size_t failures = 0;
  for (std::size_t part = 0; part < codes.size(); ++part) {
    if (!codes[part]) continue;
    failed += (failed.empty() ? "" : ", ") + targets[part].shown;
    if (!code) code = codes[part];
    ++failures;
  }
  if (failures) {
    std::string reason = "cannot write " + failed + ": " + DiskFailureText(code);
    if (failures < codes.size()) reason += " (the other " + Plural(codes.size() - failures, "list was", "lists were") + " written)";
    throw RefusedInput(reason);
  }

  err << "kvlist: wrote " << written;
  if (changed) err << " (" << Plural(changed, "record", "records") << " changed, listed above)";
  err << '\n';
  if (targets.size() > 1) {
    try {
      const auto next = NumberedLists(location, static_cast<int>(targets.size()) + 1).back();
      if (ListExists(next)) err << "kvlist: " << next.shown << " is from before and was left as it is\n";
    } catch (const UsageError&) {
      // no such name can exist
    }
  }
}
