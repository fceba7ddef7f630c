// Fields go out in file order under their labels, so that the import
// finds every column again and a list comes back byte for byte.
#include "interop/list_export.h"

#include <filesystem>

#include "datafile/data_file.h"
#include "datafile/record_table.h"
#include "interop/column_map.h"
#include "interop/csv.h"
#include "interop/kvlist_errors.h"
#include "interop/list_file.h"
#include "interop/list_location.h"
#include "interop/vcard_export.h"
#include "platform/screen/cp437.h"
#include "platform/disk/disk.h"
#include "platform/dos_error.h"

namespace fs = std::filesystem;

void ExportList(const std::string& list, const std::string& output, const ExportOptions& options, std::ostream& out,
                std::ostream& err) {
  const ListLocation location = LocateList(list);
  const bool cards = HasCardExtension(output);
  if (cards && options.all) throw UsageError("--all does not go with cards: a deleted record makes no card");
  if (cards && options.bom) throw UsageError("--bom is for CSV files; cards are read as UTF-8 without one");
  RecordTable table;
  ReadList(location, table);

  std::vector<std::string> row;
  for (int p = 1; p <= AddressRecord::kFieldCount; ++p) row.emplace_back(FieldLabel(p));
  std::string csv = cards ? "" : std::string(options.bom ? "\xEF\xBB\xBF" : "") + CsvLine(row);
  int written = 0;
  int left = 0;
  for (int k = 1; k <= table.Count(); ++k) {
    const AddressRecord& record = table.At(k);
    if (record.IsEmpty() && !options.all) {
      ++left;
      continue;
    }
    if (cards) {
      csv += VcardOf(record);
      ++written;
      continue;
    }
    for (int p = 1; p <= AddressRecord::kFieldCount; ++p) row[static_cast<std::size_t>(p - 1)] = Cp437ToUtf8(record.Field(p));
    csv += CsvLine(row);
    ++written;
  }

  if (output == "-") {
    out << csv;
    out.flush();
    if (!out) throw RefusedInput("cannot write to standard output");
  } else {
    std::error_code ec;
    if (!options.force && fs::exists(fs::symlink_status(output, ec))) {
      throw RefusedInput(output + " exists; --force replaces it");
    }
    const fs::path target = fs::absolute(output);
    if (!fs::is_directory(target.parent_path(), ec)) {
      throw RefusedInput("cannot write " + output + ": the folder does not exist");
    }
    try {
      OutFile file = OutFile::AtHostPath(target, nullptr, output);
      file.Write(csv);
      file.Close();
    } catch (const DosError& e) {
      throw RefusedInput("cannot write " + output + ": " + DiskFailureText(e.code));
    }
  }
  err << "kvlist: wrote " << written << (cards ? (written == 1 ? " card" : " cards") : (written == 1 ? " record" : " records")) << " to "
      << (output == "-" ? "standard output" : output);
  if (left) err << "; " << left << (left == 1 ? " deleted record" : " deleted records") << " left out (--all keeps them)";
  err << '\n';
}
