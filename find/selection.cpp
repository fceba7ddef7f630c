// One pass over the list with one comparison a record: nothing is indexed
// or sorted, and a 500-record list is searched faster than a key is read.
#include "find/selection.h"

#include "datafile/text_search.h"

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
  // The contained search runs over the whole list at every step of the
  // listing: the field is looked up once, and each record costs a scan.
  if (kind_ == Kind::kContains && from <= to) {
    if (criterion_.empty()) return 0;
    const auto member = AddressRecord::FieldMember(field_);
    const AddressRecord* record = &table.At(from);
    for (int k = from; k <= to; ++k, ++record)
      if (HoldsText(record->*member, criterion_)) return k;
    return 0;
  }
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
      return HoldsText(record.Field(field_), criterion_);
    case Kind::kRange:
    case Kind::kEvery:
      return true;
    case Kind::kWithoutLastName:
      return record.lastName.empty();
  }
  return false;
}
