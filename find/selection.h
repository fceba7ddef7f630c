// Which records of the list a search hands to the match listing: a field
// equal to or holding the criterion, a range of positions, every record, or
// the records without a last name.
#pragma once

#include <string>

#include "datafile/record_table.h"

// How a criterion is compared with a field: "OFF" the field must equal it,
// "ON" the field must hold it somewhere. Upper and lower case are distinct.
enum class SearchMode { kOff, kOn };

inline const char* SearchModeText(SearchMode mode) { return mode == SearchMode::kOn ? "ON" : "OFF"; }

class Selection {
 public:
  // `position` is the field's file position (1 to 10).
  static Selection Field(int position, std::string criterion, SearchMode mode);
  // Positions `first` to `last`, kept within 1 to N; none when first > last.
  static Selection Range(int first, int last);
  static Selection Every();
  static Selection WithoutLastName();

  // The first selected position after `after`, 0 when none is left. Each
  // record is tested as it stands when the listing reaches it, so a record
  // corrected or deleted on the way is judged by what it holds then.
  int Next(const RecordTable& table, int after) const;

 private:
  enum class Kind { kEquals, kContains, kRange, kEvery, kWithoutLastName };

  Selection(Kind kind, int field, std::string criterion, int first, int last)
      : kind_(kind), field_(field), criterion_(std::move(criterion)), first_(first), last_(last) {}
  bool Selects(const AddressRecord& record) const;

  Kind kind_;
  int field_;
  std::string criterion_;
  int first_;
  int last_;
};
