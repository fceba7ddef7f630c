// One mailing-list record: the ten text fields every data file holds, in
// the order of the file, and their longest lengths on the entry form.
#pragma once

#include <string>

struct AddressRecord {
  static constexpr int kFieldCount = 10;

  std::string lastName;
  std::string address;
  std::string firstName;
  std::string city;
  std::string state;
  std::string zipCode;
  std::string phone;
  std::string classCode;
  std::string nameTitle;
  std::string company;

  // The field at file position 1 to 10; any other position fails with 9,
  // like an index past the end of a table.
  std::string& Field(int position);
  const std::string& Field(int position) const;
  // The member at a file position, for a loop over many records.
  static std::string AddressRecord::*FieldMember(int position);

  // All ten fields empty: how a deleted record keeps its place in the file.
  bool IsEmpty() const;

  friend bool operator==(const AddressRecord&, const AddressRecord&) = default;
};

// Longest text the entry and correction forms take for the field at a file
// position (1 to 10).
int FieldMaxLength(int position);
