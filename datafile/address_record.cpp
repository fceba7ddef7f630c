// Position lookups go through one table so that the file order is written
// down once.
#include "datafile/address_record.h"

#include <array>

#include "platform/dos_error.h"

namespace {

// Both Field overloads, FieldMember and IsEmpty go through this order, and the data file's reader
// and writer follow it: position 3 is the first name. Moving an entry would put existing files'
// texts into other fields.
constexpr std::array<std::string AddressRecord::*, AddressRecord::kFieldCount> kFileOrder = {
    &AddressRecord::lastName,  &AddressRecord::address, &AddressRecord::firstName, &AddressRecord::city,
    &AddressRecord::state,     &AddressRecord::zipCode, &AddressRecord::phone,     &AddressRecord::classCode,
    &AddressRecord::nameTitle, &AddressRecord::company,
};

// Same order as kFileOrder, so position 5, the state, takes 2. MaxDataFileBytes also derives its
// limit from these lengths.
constexpr std::array<int, AddressRecord::kFieldCount> kMaxLength = {16, 28, 15, 23, 2, 10, 35, 46, 10, 30};

// The range check precedes the cast, since position 0 would become a huge index.
std::size_t Index(int position) {
  if (position < 1 || position > AddressRecord::kFieldCount) throw DosError(dos::kSubscriptOutOfRange);
  return static_cast<std::size_t>(position - 1);
}

}  // namespace

std::string& AddressRecord::Field(int position) { return this->*kFileOrder[Index(position)]; }

std::string AddressRecord::*AddressRecord::FieldMember(int position) { return kFileOrder[Index(position)]; }

const std::string& AddressRecord::Field(int position) const { return this->*kFileOrder[Index(position)]; }

// A field holding only blanks counts as filled.
bool AddressRecord::IsEmpty() const {
  for (auto field : kFileOrder) {
    if (!(this->*field).empty()) return false;
  }
  return true;
}

int FieldMaxLength(int position) { return kMaxLength[Index(position)]; }
