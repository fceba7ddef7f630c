// Mailing-list data files: exact bytes written, what a reader accepts and
// refuses, saves that keep the old file, and a reader that survives any input.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "datafile/data_file.h"
#include "platform/dos_error.h"
#include "platform/virtual/virtual_machine.h"
#include "tests/support/program_run.h"

namespace fs = std::filesystem;

namespace {


// The arguments are not in file order: they fill fields 1, 3 and 10, and the other seven stay
// empty.
AddressRecord Record(std::string last, std::string first = "", std::string company = "") {
  AddressRecord r;
  r.lastName = std::move(last);
  r.firstName = std::move(first);
  r.company = std::move(company);
  return r;
}

// Fills each field to its maximum length, 215 characters in all, with one letter so that records
// can be told apart.
AddressRecord LongestRecord(char fill) {
  AddressRecord r;
  for (int i = 1; i <= AddressRecord::kFieldCount; ++i) r.Field(i) = std::string(FieldMaxLength(i), fill);
  return r;
}

// A deleted record still takes a line: ten pairs of quotes and nine commas make 29 bytes, and CR
// LF makes 31.
const std::string kEmptyRecordLine = "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";

// A file as the programs write it: count 3, a full record, a deleted one,
// one with PC characters above 127.
const std::string kThreeRecords =
    " 3 \r\n"
    "\"SMITH\",\"12 MAIN ST\",\"JOHN\",\"SPRINGFIELD\",\"IL\",\"62701-1234\",\"(217) 555-0100\","
    "\"CLUB A\",\"MR.\",\"SMITH & SONS\"\r\n" +
    kEmptyRecordLine +
    "\"M\x81LLER\",\"\",\"J\x94RG\",\"\",\"\",\"\",\"\",\"\",\"\",\"CAF\x82 \xE1\xFF\"\r\n";

// Put and Get work on the host files below B without going through Disk, so the tests can compare
// raw bytes independently of the reader and writer under test. The disk reference points into vm,
// which therefore has to be declared first.
class DataFileTest : public ::testing::Test {
 protected:
  VirtualMachine vm;
  Disk& disk = vm.machine.disk;
  void Put(std::string_view rel, std::string_view bytes) const { vm.WriteFile(vm.home() / "B" / rel, bytes); }
  std::string Get(std::string_view rel) const { return vm.ReadFile(vm.home() / "B" / rel); }
};

}  // namespace

TEST(AddressRecord, FieldsByFilePosition) {
  AddressRecord r;
  r.Field(1) = "LAST";
  r.Field(5) = "IL";
  r.Field(10) = "CO";
  EXPECT_EQ(r.lastName, "LAST");
  EXPECT_EQ(r.state, "IL");
  EXPECT_EQ(r.company, "CO");
  EXPECT_FALSE(r.IsEmpty());
  EXPECT_TRUE(AddressRecord{}.IsEmpty());
  // CodeOf gives the code of the DosError its callable throws, or 0 when it throws none. Field
  // numbers run from 1 to 10, so 0 and 11 both fail.
  EXPECT_EQ(CodeOf([&] { r.Field(0); }), 9);
  EXPECT_EQ(CodeOf([&] { r.Field(11); }), 9);
}

TEST(RecordTable, HoldsPositionsOneTo500) {
  RecordTable t;
  // Position 500 is written while the count is still 0: At checks the table's capacity, not the
  // count.
  t.At(500).lastName = "LAST";
  t.SetCount(500);
  EXPECT_EQ(t.At(500).lastName, "LAST");
  t.SetCount(0);
  EXPECT_EQ(t.At(500).lastName, "LAST") << "records above the count stay in memory";
  EXPECT_EQ(CodeOf([&] { t.At(0); }), 9);
  EXPECT_EQ(CodeOf([&] { t.At(501); }), 9);
  EXPECT_EQ(CodeOf([&] { t.SetCount(501); }), 9);
  EXPECT_EQ(CodeOf([&] { t.SetCount(-1); }), 9);
}

TEST_F(DataFileTest, WritesExactlyTheFileFormat) {
  RecordTable t;
  WriteDataFile(disk, "B:\\LIST0", t);
  EXPECT_EQ(Get("LIST0"), " 0 \r\n");

  // Raising the count brings in record 1 untouched, so it must be written as a line of empty
  // fields rather than skipped.
  t.SetCount(2);
  t.At(2) = LongestRecord('W');
  WriteDataFile(disk, "B:\\LIST2", t);
  const std::string longest = RecordLine(t.At(2));
  EXPECT_EQ(Get("LIST2"), " 2 \r\n" + kEmptyRecordLine + longest);
  EXPECT_EQ(longest.size(), 215u + 29u + 2u) << "every field in full, 29 bytes of quotes and commas";

  fs::create_directories(vm.home() / "B" / "MAIL");
  // Record 2 is still in memory after the count drops to 1, but the writer stops at the count and
  // the file gets one line.
  t.SetCount(1);
  t.At(1) = Record("SMITH", "JOHN");
  WriteDataFile(disk, "B:\\MAIL\\LIST1", t);
  EXPECT_EQ(Get("MAIL/LIST1"), " 1 \r\n\"SMITH\",\"\",\"JOHN\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
}

TEST_F(DataFileTest, ReadingAndWritingBackReproducesTheFile) {
  Put("LIST1", kThreeRecords);
  RecordTable t;
  ReadDataFile(disk, "B:\\LIST1", t);
  ASSERT_EQ(t.Count(), 3);
  EXPECT_EQ(t.At(1).zipCode, "62701-1234");
  EXPECT_EQ(t.At(1).company, "SMITH & SONS");
  EXPECT_TRUE(t.At(2).IsEmpty());
  EXPECT_EQ(t.At(3).company, "CAF\x82 \xE1\xFF");
  WriteDataFile(disk, "B:\\LIST1", t);
  EXPECT_EQ(Get("LIST1"), kThreeRecords);

  Put("EMPTY", " 0 \r\n");
  // Reads into the table that still holds three records, so the count must go down to 0 and not
  // just stay as it was.
  ReadDataFile(disk, "B:EMPTY", t);
  EXPECT_EQ(t.Count(), 0);
}

// The format has no way to hold a double quote in a field: one that stands
// inside a field of a file from elsewhere is left out, so that writing the
// list back and reading it again gives the same field, not one cut short.
TEST_F(DataFileTest, AStrayQuoteInAFieldIsLeftOutSoASaveKeepsTheField) {
  // The first field is unquoted and loses only its stray quote, giving ABCD. The second opens with
  // a quote and ends at the next one, giving E, and the F" up to the comma is dropped. Eight empty
  // fields complete the ten.
  Put("ODD", " 1 \r\nAB\"CD,\"E\"F\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
  RecordTable t;
  ReadDataFile(disk, "B:ODD", t);
  ASSERT_EQ(t.Count(), 1);
  EXPECT_EQ(t.At(1).lastName, "ABCD");
  EXPECT_EQ(t.At(1).address, "E") << "a quoted field ends at its closing quote";
  WriteDataFile(disk, "B:ODD", t);
  RecordTable back;
  ReadDataFile(disk, "B:ODD", back);
  EXPECT_EQ(back.At(1), t.At(1));
}

TEST_F(DataFileTest, KeepsEveryByteAbove127) {
  RecordTable t;
  t.SetCount(5);
  // Spreads the 128 high bytes over five records, 26 to a record, with the field chosen by the
  // last decimal digit. Byte 128 goes to record 1, field 9, and byte 255 to record 5, field 6. No
  // field receives more than three bytes.
  for (int b = 128; b < 256; ++b) t.At(1 + (b - 128) / 26).Field(1 + b % 10) += static_cast<char>(b);
  WriteDataFile(disk, "B:HIGH", t);
  RecordTable back;
  ReadDataFile(disk, "B:HIGH", back);
  ASSERT_EQ(back.Count(), 5);
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(back.At(k), t.At(k)) << k;
}

TEST_F(DataFileTest, AFullTableOfLongestRecordsRoundTrips) {
  RecordTable t;
  t.SetCount(500);
  // Neighbouring records get different letters, so a record stored one position off would not
  // compare equal.
  for (int k = 1; k <= 500; ++k) t.At(k) = LongestRecord(static_cast<char>('A' + k % 26));
  std::vector<int> written;
  // The callback gets the 1-based record number, once for each record and in order, on writing as
  // on reading.
  WriteDataFile(disk, "B:FULL", t, [&](int k) { written.push_back(k); });
  RecordTable back;
  std::vector<int> read;
  ReadDataFile(disk, "B:FULL", back, [&](int k) { read.push_back(k); });
  ASSERT_EQ(back.Count(), 500);
  for (int k = 1; k <= 500; ++k) ASSERT_EQ(back.At(k), t.At(k)) << k;
  ASSERT_EQ(written.size(), 500u);
  for (int k = 1; k <= 500; ++k) ASSERT_EQ(written[k - 1], k);
  EXPECT_EQ(read, written);
}

// What follows the last record decides whether the file is a mailing list:
// a save of anything less than the whole file would lose the rest.
TEST_F(DataFileTest, ReadsExactlyTheCountOfRecordsOfTenFieldsOrRefusesWith57) {
  auto records = [](std::initializer_list<const char*> names) {
    std::string out;
    for (const char* name : names) out += RecordLine(Record(name));
    return out;
  };
  // The count line is that of a list of one record, and each text line has one comma. Five lines
  // would thus supply ten fields, so counting fields alone cannot tell this file from a list.
  std::string message = " 1 \r\n";
  for (int n = 1; n <= 42; ++n) message += "DEAR ANN, LINE " + std::to_string(n) + "\r\n";
  // Three lines of card message, the other 39 lines of the file empty.
  std::string shortMessage = " 1 \r\nHAPPY HOLIDAYS\r\nFROM ALL OF US\r\nAT KORA PRESS\r\n";
  for (int n = 4; n <= 42; ++n) shortMessage += "\r\n";
  const std::string eleven = "\"A\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"K\"\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    int code;  // 0: read, with `count` records
    int count;
  };
  // Blank lines and the 0x1A byte are the only things accepted after the last record. The row
  // without a line end keeps 32 of the 34 bytes of its record: 3 letters and 29 quotes and commas,
  // without CR LF.
  const Case cases[] = {
      {"a count of 3 over 5 records", " 3 \r\n" + records({"ONE", "TWO", "THREE", "FOUR", "FIVE"}), 57, 0},
      {"a count of 1 over 3 records", " 1 \r\n" + records({"ONE", "TWO", "THREE"}), 57, 0},
      {"a message file", message, 57, 0},
      {"a record line of eleven fields", " 1 \r\n" + eleven, 57, 0},
      {"a count of 0 over a record", " 0 \r\n" + records({"ONE"}), 57, 0},
      {"a count line holding more than the count", " 1 ,\"ONE\"\r\n" + records({"TWO"}), 57, 0},
      {"text after the last record on its line", " 1 \r\n\"A\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\" X\r\nY", 57, 0},
      {"empty lines and the end-of-file byte after the records", " 2 \r\n" + records({"ONE", "TWO"}) + "\r\n\r\n\x1A", 0, 2},
      {"the end-of-file byte after a count of 0", " 0 \r\n\x1A", 0, 0},
      {"a last record without its line end", " 1 \r\n" + records({"ONE"}).substr(0, 32), 0, 1},
      {"a record over two lines", " 1 \r\n\"A\",\"\",\"\",\"\",\"\"\r\n\"\",\"\",\"\",\"\",\"Z\"\r\n", 57, 0},
      {"a short message file, its other lines empty", shortMessage, 57, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Put("LIST1", c.bytes);
    RecordTable t;
    // No row expects a count of 7, so finding it afterwards proves that a refused file left the
    // count alone.
    t.SetCount(7);
    EXPECT_EQ(CodeOf([&] { ReadDataFile(disk, "B:LIST1", t); }), c.code);
    EXPECT_EQ(t.Count(), c.code == 0 ? c.count : 7) << "the table's count changes only with a whole list";
  }
}

TEST_F(DataFileTest, AFileShorterThanItsCountFailsWith62AndKeepsTheOldCount) {
  // The count promises five records and three follow, so the fourth read runs past the end.
  std::string three = " 5 \r\n";
  for (const char* name : {"ONE", "TWO", "THREE"}) three += RecordLine(Record(name));
  Put("LIST1", three);
  RecordTable t;
  t.SetCount(7);
  std::vector<int> read;
  EXPECT_EQ(CodeOf([&] { ReadDataFile(disk, "B:LIST1", t, [&](int k) { read.push_back(k); }); }), 62);
  EXPECT_EQ(t.Count(), 7);
  // Records go into the table as they are read. After a failure the count is the old one, but
  // positions 1 to 3 already hold the new file's records, so the table's former contents are not
  // restored.
  EXPECT_EQ(t.At(3).lastName, "THREE");
  EXPECT_EQ(read, (std::vector<int>{1, 2, 3}));
}

TEST_F(DataFileTest, RefusesFilesWhoseCountIsNoUsableNumber) {
  struct Case {
    std::string bytes;
    int code;
  };
  // An empty file has no count line and fails with 62, as any read past the end does. Text that is
  // no whole number gives 13, and a number outside 0 to 500 gives 9, including one with too many
  // digits for an integer.
  const Case cases[] = {
      {"", 62},       {"\r\n", 13},     {"ABC\r\n" + kEmptyRecordLine, 13}, {" 3.5 \r\n", 13},
      {"-1 \r\n", 9}, {" 501 \r\n", 9}, {" 99999999999999999999 \r\n", 9},
  };
  for (const auto& c : cases) {
    Put("BAD", c.bytes);
    RecordTable t;
    t.SetCount(2);
    EXPECT_EQ(CodeOf([&] { ReadDataFile(disk, "B:BAD", t); }), c.code) << c.bytes;
    EXPECT_EQ(t.Count(), 2) << c.bytes;
  }
}

TEST_F(DataFileTest, OpeningFailuresComeFromTheDisk) {
  RecordTable t;
  // A missing file gives 53 and a missing folder 76. NINECHARS has nine characters where a DOS
  // name allows eight, which gives 64, and drive C: does not answer, which gives 71.
  EXPECT_EQ(CodeOf([&] { ReadDataFile(disk, "B:\\NOFILE", t); }), 53);
  EXPECT_EQ(CodeOf([&] { ReadDataFile(disk, "B:\\NOPATH\\LIST1", t); }), 76);
  EXPECT_EQ(CodeOf([&] { ReadDataFile(disk, "B:\\NINECHARS", t); }), 64);
  EXPECT_EQ(CodeOf([&] { WriteDataFile(disk, "C:\\LIST1", t); }), 71);
}

TEST_F(DataFileTest, AFullDiskMidSaveLeavesTheOldFileAndALaterSaveWritesItAll) {
  Put("LIST1", kThreeRecords);
  RecordTable t;
  ReadDataFile(disk, "B:LIST1", t);
  t.SetCount(6);
  for (int k = 4; k <= 6; ++k) t.At(k) = Record("NEW" + std::to_string(k));
  // The count line and three records fit; the fourth finds the disk full.
  disk.Faults().Add({DeviceOp::kWrite, 61, 4, 1, "LIST1"});
  std::vector<int> written;
  EXPECT_EQ(CodeOf([&] { WriteDataFile(disk, "B:\\LIST1", t, [&](int k) { written.push_back(k); }); }), 61);
  // The callback runs only after a record's write has succeeded, so the fourth record, whose write
  // failed, is not reported.
  EXPECT_EQ(written, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Get("LIST1"), kThreeRecords);
  EXPECT_EQ(disk.List("B:*.*").size(), 1u);

  // The fault was set to strike once, so the same table can now be saved in full, with the three
  // old records and the three new ones.
  WriteDataFile(disk, "B:\\LIST1", t);
  RecordTable back;
  ReadDataFile(disk, "B:LIST1", back);
  ASSERT_EQ(back.Count(), 6);
  EXPECT_EQ(back.At(6).lastName, "NEW6");
  EXPECT_EQ(back.At(1), t.At(1));
}

TEST_F(DataFileTest, AFailedRecordReadCanBeRetriedAsOneStep) {
  Put("LIST1", kThreeRecords);
  // The count, record 1 and three fields of record 2 (14 reads) succeed;
  // the drive goes away at the fourth field of record 2.
  disk.Faults().Add({DeviceOp::kRead, 71, 14, 1, ""});
  DataFileReader reader(disk, "B:LIST1");
  EXPECT_EQ(reader.ReadCount(), 3);
  EXPECT_EQ(reader.ReadRecord().lastName, "SMITH");
  EXPECT_EQ(CodeOf([&] { reader.ReadRecord(); }), 71);
  // The retry returns record 2 as a whole. Record 3 coming out right after it shows that the three
  // fields read before the fault were neither skipped nor counted twice.
  EXPECT_TRUE(reader.ReadRecord().IsEmpty());
  EXPECT_EQ(reader.ReadRecord().lastName, "M\x81LLER");
  // The reader does not stop at the count it returned: asking for a fourth record is the caller's
  // mistake and fails at the end of the file.
  EXPECT_EQ(CodeOf([&] { reader.ReadRecord(); }), 62);
}

TEST(DataFileReader, TruncatedFilesFailWith62OrReadWhole) {
  RecordTable whole;
  {
    // Builds the reader on bytes in memory, so each shortened copy can be tried without writing a
    // file.
    DataFileReader r(InFile(kThreeRecords, nullptr, "B:LIST1"));
    ReadDataFile(r, whole);
  }
  // The last closing quote: from there on nothing the reader needs is missing.
  const std::size_t complete = kThreeRecords.rfind('"') + 1;
  // Tries each shorter length. Up to the last closing quote the result must be 62, even when the
  // cut falls inside the count line or the last field. Only the two lengths that lose part or all
  // of the final CR LF still read as three whole records.
  for (std::size_t n = 0; n < kThreeRecords.size(); ++n) {
    DataFileReader r(InFile(kThreeRecords.substr(0, n), nullptr, "B:LIST1"));
    RecordTable t;
    const int code = CodeOf([&] { ReadDataFile(r, t); });
    if (n < complete) {
      EXPECT_EQ(code, 62) << n;
    } else {
      ASSERT_EQ(code, 0) << n;
      for (int k = 1; k <= 3; ++k) EXPECT_EQ(t.At(k), whole.At(k)) << n;
    }
  }
}

TEST(DataFileReader, SurvivesRandomAndMangledInput) {
  // The fixed seed gives the same sequence in each run, so a failing iteration can be repeated.
  std::mt19937 random(20240611);
  const std::string structural = "\"\",,\r\n\r\n  0123456789-+.A\x80\xFF";
  // Gives an index from 0 to n - 1. n must be at least 1, because 0 - 1 would wrap to the largest
  // size_t; hence the + 1 where the string may have become empty.
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  auto someByte = [&]() -> char {
    // Half of the bytes come from characters that mean something to the format, so that the input
    // gets past the first check more often than pure noise would.
    return pick(2) ? structural[pick(structural.size())] : static_cast<char>(pick(256));
  };
  int succeeded = 0;
  // One table serves all iterations, so each read starts with whatever the earlier ones left in
  // it.
  RecordTable t;
  for (int iteration = 0; iteration < 20000; ++iteration) {
    std::string bytes;
    if (iteration % 4 == 0) {
      bytes.resize(pick(300));
      for (char& c : bytes) c = someByte();
      // About half of the random inputs get a valid count line of 0 to 7 in front, so that they
      // reach the record reader and do not stop at the count.
      if (pick(2)) bytes = " " + std::to_string(static_cast<int>(pick(8))) + " \r\n" + bytes;
    } else {
      bytes = kThreeRecords;
      for (std::size_t edits = 1 + pick(6); edits > 0; --edits) {
        // The position may equal the size. Inserting there appends, while erasing and overwriting
        // need an existing byte and are skipped.
        const std::size_t at = pick(bytes.size() + 1);
        switch (pick(3)) {
          case 0:
            bytes.insert(at, 1, someByte());
            break;
          case 1:
            if (at < bytes.size()) bytes.erase(at, 1 + pick(8));
            break;
          default:
            if (at < bytes.size()) bytes[at] = someByte();
        }
      }
    }
    DataFileReader reader(InFile(bytes, nullptr, "FUZZ"));
    try {
      ReadDataFile(reader, t);
      ++succeeded;
      ASSERT_GE(t.Count(), 0);
      ASSERT_LE(t.Count(), RecordTable::kCapacity);
    } catch (const DosError& e) {
      // These are the refusals a damaged file may cause: count out of range, count not a number,
      // not a mailing list, and file too short. Other exception types are not caught and fail the
      // test.
      ASSERT_TRUE(e.code == 9 || e.code == 13 || e.code == 57 || e.code == 62) << e.code;
    }
  }
  // Without this the loop would also pass if the reader refused everything, and the checks on the
  // count would never run.
  EXPECT_GT(succeeded, 0) << "the mangling should leave some files readable";
}
