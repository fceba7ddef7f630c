// Where a record's ten fields stand on the forms they are typed and
// corrected in: KVENTRY's record and constant-data forms, KVFIND's correction form.
#pragma once

#include <string>

#include "datafile/address_record.h"
#include "screenmgr/console.h"

struct FormField {
  std::string AddressRecord::*value;
  int row;
  int col;
  int width;
};

// In the order the fields are edited and shown.
inline constexpr FormField kFormFields[] = {
    {&AddressRecord::lastName, 9, 17, 16},   {&AddressRecord::firstName, 9, 60, 15},
    {&AddressRecord::nameTitle, 11, 14, 10}, {&AddressRecord::company, 11, 45, 30},
    {&AddressRecord::address, 13, 16, 28},   {&AddressRecord::city, 15, 13, 23},
    {&AddressRecord::state, 15, 45, 2},      {&AddressRecord::zipCode, 15, 64, 10},
    {&AddressRecord::classCode, 17, 28, 46}, {&AddressRecord::phone, 19, 25, 35},
};
inline constexpr const FormField& kLastNameField = kFormFields[0];
inline constexpr const FormField& kStateField = kFormFields[6];
inline constexpr const FormField& kZipCodeField = kFormFields[7];
inline constexpr const FormField& kClassCodeField = kFormFields[8];
inline constexpr const FormField& kPhoneField = kFormFields[9];

// Writes each field's value at its place, in the colours in force.
void ShowFormFields(Console& console, const AddressRecord& values);
