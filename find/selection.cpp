// One pass over the list with one comparison a record: nothing is indexed
// or sorted, and a 500-record list is searched faster than a key is read.
#include "find/selection.h"

#include <algorithm>
#include <string_view>

Selection Selection::Field(int position, std::string criterion, SearchMode mode) {
  return {mode == SearchMode::kOn ? Kind::kContains : Kind::kEquals, position, std::move(criterion), 1,
          RecordTable::kCapacity};
}

Selection Selection::Range(int first, int last) { return {Kind::kRange, 0, {}, first, last}; }

Selection Selection::Every() { return {Kind::kEvery, 0, {}, 1, RecordTable::kCapacity}; }

Selection Selection::WithoutLastName() { return {Kind::kWithoutLastName, 0, {}, 1, RecordTable::kCapacity}; }

int Selection::Next(const RecordTable& table, int after) const {
  const int from = std::max(after + 1, first_);
  const int to = std::min(last_, table.Count());
  for (int k = from; k <= to; ++k)
    if (Selects(table.At(k))) return k;
  return 0;
}

bool Selection::Selects(const AddressRecord& record) const {
  switch (kind_) {
    // The menu never searches with an empty criterion; were one to come,
    // it must not make every deleted (all-empty) record a match.
    case Kind::kEquals:
      return !criterion_.empty() && record.Field(field_) == criterion_;
    case Kind::kContains:
      return !criterion_.empty() && std::string_view(record.Field(field_)).find(criterion_) != std::string_view::npos;
    case Kind::kRange:
    case Kind::kEvery:
      return true;
    case Kind::kWithoutLastName:
      return record.lastName.empty();
  }
  return false;
}
