// The format has no escaping: field texts never hold a quote or a comma, so
// a record line is its fields between quotes, joined by commas.
#include "datafile/data_file.h"

#include "format/number_format.h"
#include "platform/dos_error.h"

namespace {
constexpr std::string_view kLineEnd = "\r\n";
}  // namespace

std::string CountLine(int count) { return NumberItem(count) + std::string(kLineEnd); }

std::string RecordLine(const AddressRecord& record) {
  std::size_t size = 2 * AddressRecord::kFieldCount + (AddressRecord::kFieldCount - 1) + kLineEnd.size();
  for (int i = 1; i <= AddressRecord::kFieldCount; ++i) size += record.Field(i).size();
  std::string line;
  line.reserve(size);
  for (int i = 1; i <= AddressRecord::kFieldCount; ++i) {
    if (i > 1) line += ',';
    line += '"';
    line += record.Field(i);
    line += '"';
  }
  line += kLineEnd;
  return line;
}

std::size_t MaxDataFileBytes() {
  AddressRecord longest;
  for (int i = 1; i <= AddressRecord::kFieldCount; ++i)
    longest.Field(i).assign(static_cast<std::size_t>(FieldMaxLength(i)), 'X');
  return CountLine(RecordTable::kCapacity).size() + RecordTable::kCapacity * RecordLine(longest).size();
}

DataFileReader::DataFileReader(Disk& disk, std::string_view fullName)
    : file_(disk.OpenRead(fullName, MaxDataFileBytes())) {}

void DataFileReader::CheckNothingFollows() const {
  if (!file_.AtEndOfText()) throw DosError(dos::kDeviceIoError);
}

int DataFileReader::ReadCount() {
  const std::size_t start = file_.Offset();
  try {
    const long count = file_.ReadNumber();
    if (count < 0 || count > RecordTable::kCapacity) throw DosError(dos::kSubscriptOutOfRange);
    if (!file_.AtLineStart()) throw DosError(dos::kDeviceIoError);
    if (count == 0) CheckNothingFollows();
    count_ = static_cast<int>(count);
    recordsRead_ = 0;
  } catch (const DosError&) {
    file_.SeekTo(start);
    throw;
  }
  return count_;
}

AddressRecord DataFileReader::ReadRecord() {
  const std::size_t start = file_.Offset();
  AddressRecord record;
  try {
    for (int i = 1; i <= AddressRecord::kFieldCount; ++i) {
      // A double quote inside an unquoted field (a file from elsewhere)
      // is left out: a save could not write it, and would cut the field.
      std::string field = file_.ReadField();
      std::erase(field, '"');
      record.Field(i) = std::move(field);
      // A record is one line. Taking fields from the lines that follow would
      // read a short message file as a list, which a save then destroys; a
      // file that simply stops here is cut short (62) at the next field.
      if (i < AddressRecord::kFieldCount && !file_.AtEnd() && file_.AtLineStart())
        throw DosError(dos::kDeviceIoError);
    }
    if (!file_.AtLineStart()) throw DosError(dos::kDeviceIoError);
    if (recordsRead_ + 1 == count_) CheckNothingFollows();
  } catch (const DosError&) {
    file_.SeekTo(start);
    throw;
  }
  ++recordsRead_;
  return record;
}

DataFileWriter::DataFileWriter(Disk& disk, std::string_view fullName) : file_(disk.OpenWrite(fullName)) {}

void DataFileWriter::WriteCount(int count) { file_.Write(CountLine(count)); }

void DataFileWriter::WriteRecord(const AddressRecord& record) { file_.Write(RecordLine(record)); }

void DataFileWriter::Close() { file_.Close(); }

void ReadDataFile(DataFileReader& reader, RecordTable& table, const std::function<void(int)>& afterRecord) {
  const int count = reader.ReadCount();
  for (int k = 1; k <= count; ++k) {
    table.At(k) = reader.ReadRecord();
    if (afterRecord) afterRecord(k);
  }
  table.SetCount(count);
}

void ReadDataFile(Disk& disk, std::string_view fullName, RecordTable& table,
                  const std::function<void(int)>& afterRecord) {
  DataFileReader reader(disk, fullName);
  ReadDataFile(reader, table, afterRecord);
}

void WriteDataFile(Disk& disk, std::string_view fullName, const RecordTable& table,
                   const std::function<void(int)>& afterRecord) {
  DataFileWriter writer(disk, fullName);
  writer.WriteCount(table.Count());
  for (int k = 1; k <= table.Count(); ++k) {
    writer.WriteRecord(table.At(k));
    if (afterRecord) afterRecord(k);
  }
  writer.Close();
}
