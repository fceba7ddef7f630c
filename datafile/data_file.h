// Reading and writing mailing-list data files: the count line, then one
// line of ten quoted fields a record, all lines ended by CR LF.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "datafile/address_record.h"
#include "datafile/record_table.h"
#include "platform/disk/disk.h"

// The bytes of the count line (" 3 " CR LF) and of one record line.
std::string CountLine(int count);
std::string RecordLine(const AddressRecord& record);
// The largest data file: 500 records with every field at its longest. A
// longer file fails with 57 when it is opened, before it is read.
std::size_t MaxDataFileBytes();

// A data file being read, one step at a time, for programs that retry a
// single failed step. A step that fails leaves the file where the step
// began, so that it can be carried out again.
//
// A file that holds more than its count of records of ten fields (a message
// file, a count smaller than the records, a record line of eleven fields)
// is not a mailing list, or a damaged one: it fails with 57 before the
// reading ends, because a save of what was read would lose the rest.
class DataFileReader {
 public:
  // Opens the file: 53 when it is missing, 76, 71, 64 as the disk says.
  DataFileReader(Disk& disk, std::string_view fullName);
  explicit DataFileReader(InFile file) : file_(std::move(file)) {}

  // The count N. Text that is not a number fails with 13. A count below 0
  // or above 500 fails with 9: the table has no room for it, and reading
  // only the first 500 would lose records silently at the next save. A
  // count line holding more than the count fails with 57, and so does a
  // count of 0 followed by more than line ends.
  int ReadCount();
  // The next record's ten fields, a double quote inside one left out; a
  // file that ends first fails with 62. A
  // record line with more than ten fields fails with 57, and so does
  // anything but line ends and the end-of-file byte after the N-th record.
  AddressRecord ReadRecord();
  // The file as it was opened, to tell later whether it has changed.
  const FileIdentity& Identity() const { return file_.Identity(); }

 private:
  // Fails with 57 unless only line ends (and byte 26) are left.
  void CheckNothingFollows() const;

  InFile file_;
  int count_ = 0;
  int recordsRead_ = 0;
};

// A data file being written through a temporary file: the old file stays
// whole until Close has put the new one in its place.
class DataFileWriter {
 public:
  DataFileWriter(Disk& disk, std::string_view fullName);
  explicit DataFileWriter(OutFile file) : file_(std::move(file)) {}

  void WriteCount(int count);
  void WriteRecord(const AddressRecord& record);
  void Close();

 private:
  OutFile file_;
};

// The whole read: the count, then records 1 to N into the table, calling
// `afterRecord` with each record's number. The table's count changes only
// when every record has been read; records read before a failure may have
// been stored.
void ReadDataFile(Disk& disk, std::string_view fullName, RecordTable& table,
                  const std::function<void(int)>& afterRecord = {});
void ReadDataFile(DataFileReader& reader, RecordTable& table,
                  const std::function<void(int)>& afterRecord = {});

// The whole write: the count line and records 1 to N of the table, calling
// `afterRecord` after each record is written.
void WriteDataFile(Disk& disk, std::string_view fullName, const RecordTable& table,
                   const std::function<void(int)>& afterRecord = {});
