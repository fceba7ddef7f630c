// The labels a record is shown and printed with, beside each field: the
// record screen of the listing and the hard copy use the same ones.
#pragma once

#include <string>

#include "datafile/address_record.h"

// On one line: the last name from the first column, the first name from
// column 30.
inline constexpr const char* kLastNameLabel = "LAST NAME----";
inline constexpr const char* kFirstNameLabel = " FIRST NAME--";
inline constexpr int kFirstNameColumn = 30;

struct LabelledField {
  const char* label;
  std::string AddressRecord::*field;
};

// One line each from column 10, in this order.
inline constexpr int kLabelColumn = 10;
inline constexpr LabelledField kLabelledFields[] = {
    {"NAME TITLE----------", &AddressRecord::nameTitle}, {"ADDRESS-------------", &AddressRecord::address},
    {"CITY----------------", &AddressRecord::city},      {"STATE---------------", &AddressRecord::state},
    {"ZIP CODE------------", &AddressRecord::zipCode},   {"HOME/BUSINESS PHONE-", &AddressRecord::phone},
    {"COMPANY-------------", &AddressRecord::company},   {"CLASS CODE----------", &AddressRecord::classCode},
};
