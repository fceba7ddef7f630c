// One look for every listing, so a name reads the same in every program.
#include "forms/directory_listing.h"

#include "format/number_format.h"

// The name is split at its first dot, and both parts are padded or cut to 8 and 3 characters. The
// separating dot appears only when the extension is not blank. "A.TXT" becomes "A", seven blanks,
// ".TXT" and six blanks: 8 + 1 + 3 + 6 = 18 columns.
std::string ListingEntry(const DirEntry& e) {
  std::string base = e.name, ext;
  if (const auto dot = e.name.find('.'); dot != std::string::npos) {
    base = e.name.substr(0, dot);
    ext = e.name.substr(dot + 1);
  }
  base.resize(8, ' ');
  ext.resize(3, ' ');
  return base + (ext == "   " ? " " : ".") + ext + (e.directory ? "<DIR> " : "      ");
}

std::vector<std::string> ListingRows(const std::vector<DirEntry>& entries, std::uint64_t freeBytes,
                                     std::size_t perRow) {
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Entry 0 opens the first row, so rows.back() exists below. perRow must not be 0.
    if (i % perRow == 0) rows.emplace_back();
    rows.back() += ListingEntry(entries[i]);
  }
  rows.push_back(NumberText(static_cast<long>(freeBytes)) + " Bytes free");
  return rows;
}

void ShowDataFiles(Console& con, Recovery& recovery, Disk& disk, const std::string& directory, int step) {
  // Each entry takes 18 columns, four to a line.
  constexpr std::size_t kEntriesPerLine = 4;
  std::vector<DirEntry> entries;
  std::uint64_t free = 0;
  // Both results are assigned inside the step and drawn only after it.
  recovery.Step(step, [&] {
    entries = disk.List(directory + "*.");
    free = disk.FreeBytes(directory);
  });
  for (const std::string& row : ListingRows(entries, free, kEntriesPerLine)) {
    con.Text(row);
    con.machine().display.NewLine();
  }
}
