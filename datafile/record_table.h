// The in-memory mailing list of KVENTRY and KVFIND: room for records 1 to
// 500, the count N of those that belong to the list, and its file name.
#pragma once

#include <string>
#include <vector>

#include "datafile/address_record.h"

class RecordTable {
 public:
  static constexpr int kCapacity = 500;

  RecordTable();

  // The file name as the user typed it (the full name is built from it).
  const std::string& FileName() const { return fileName_; }
  void SetFileName(std::string name) { fileName_ = std::move(name); }

  int Count() const { return count_; }
  // 0 to 500; anything else fails with 9. Records above the count stay as
  // they are: they are simply not part of the list.
  void SetCount(int count);

  // Positions 1 to 500, whatever the count; any other fails with 9.
  AddressRecord& At(int position);
  const AddressRecord& At(int position) const;

 private:
  std::string fileName_;
  std::vector<AddressRecord> records_;
  int count_ = 0;
};
