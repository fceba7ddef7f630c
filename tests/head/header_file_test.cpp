// Header file contents without a disk: what the writer makes byte for byte,
// and how the reader takes files these writers never produce.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "head/header_file.h"
#include "platform/dos_error.h"

namespace {

using header_file::Contents;

// Copies the values into a vector, so that they can be compared with the expected lists and
// printed when they differ.
std::vector<std::string> Values(const Contents& c) { return {c.values.begin(), c.values.end()}; }

// Fills a short list up with empty strings to the full number of fields. A list that is too long
// would be cut without a word, so expected values must not exceed that number.
std::vector<std::string> Sixteen(std::vector<std::string> first) {
  first.resize(header_file::kAllFields);
  return first;
}

TEST(HeaderFile, AnEmptyHeaderIsTwentyThreeBytes) {
  const std::vector<std::string> none(10);
  const std::vector<std::string> noReply(6);
  const std::string bytes = header_file::CountLine() + header_file::FieldsLine(none, header_file::HeaderWidths()) +
                            header_file::FieldsLine(noReply, header_file::ReplyWidths());
  // Empty fields still need their commas: 5 bytes for the count line, 9 commas and a line end for
  // ten header fields, 5 commas and a line end for six reply fields. That makes 5 + 11 + 7 = 23.
  EXPECT_EQ(bytes, std::string(" 1 \r\n,,,,,,,,,\r\n,,,,,\r\n"));
  EXPECT_EQ(bytes.size(), 23u);
}

TEST(HeaderFile, WhatTheWriterMakesReadsBackTheSame) {
  // The values are picked from what the reader keeps: blanks in front, periods inside or at the
  // end, and empty fields between full ones. A trailing blank or a leading period would not
  // survive the trip, since the reader takes those off.
  const std::vector<std::string> header = {"  KORA PRESS", "12 ELM ST", "", "", "AMES IA 50010", "",
                                           "BULK RATE",    "U.S. POSTAGE PAID", "NO. 12 .", ""};
  const std::vector<std::string> reply = {"", "ANN SMITH", "4 OAK LANE", "", "", ""};
  const std::string bytes = header_file::CountLine() + header_file::FieldsLine(header, header_file::HeaderWidths()) +
                            header_file::FieldsLine(reply, header_file::ReplyWidths());
  const Contents c = header_file::Read(bytes);
  EXPECT_EQ(c.failure, 0);
  EXPECT_EQ(c.valuesRead, 16);
  // The reader returns one row of sixteen values, the ten of the header first and the six reply
  // lines after them.
  std::vector<std::string> all = header;
  all.insert(all.end(), reply.begin(), reply.end());
  EXPECT_EQ(Values(c), all);
}

// Files another tool made, or a damaged one: every value still fits its
// field and holds no line end, quote or comma.
struct ReadCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> values;  // the first ones; the rest are empty
  // Counts the values whose line was read, not the fields found in it. A line with A,B alone still
  // counts for ten, as its missing fields are taken as empty. The cases therefore give 0, 10 or
  // 16.
  int valuesRead;
  // Zero, or the DOS error that ended the reading. Values from lines read before the error are
  // kept, as the case without a reply line shows.
  int failure;
};

const std::string kCount = " 1 \r\n";
const std::string kReplyLine = "R1,R2,R3,R4,R5,R6\r\n";

// Widths are 26 for the first six fields, 19 for the next four and 40 for the reply lines: 30 A's
// become 26, 25 P's become 19 and 50 R's become 40. Cutting comes before trimming. In the case of
// 25 A's, two blanks and a Z, the cut at 26 leaves one blank at the end, which then goes too.
const ReadCase kReadCases[] = {
    {"the empty probe file", "", {}, 0, dos::kInputPastEnd},
    {"a count line only", kCount, {}, 0, dos::kInputPastEnd},
    {"a count of text", "ONE\r\nA,B\r\nC\r\n", {}, 0, dos::kTypeMismatch},
    {"a count of another number", " 7 \r\nA\r\nB\r\n", {"A", "", "", "", "", "", "", "", "", "", "B"}, 16, 0},
    {"no reply line: the header is kept", kCount + "A,B,C,D,E,F,G,H,I,J\r\n", {"A", "B", "C", "D", "E", "F", "G",
                                                                             "H", "I", "J"},
     10, dos::kInputPastEnd},
    {"a comma too many: the eleventh field is never read", kCount + "A,B,C,D,E,F,G,H,I,J,K\r\n" + kReplyLine,
     {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "R1", "R2", "R3", "R4", "R5", "R6"}, 16, 0},
    {"fewer fields: the missing ones are empty", kCount + "A,B\r\nR1\r\n", {"A", "B", "", "", "", "", "", "", "", "",
                                                                           "R1"},
     16, 0},
    {"quoted fields lose their quotes, a comma inside is dropped", kCount + "\"A, B\",  \"C\" X,\"\"\r\n" + kReplyLine,
     {"A B", "C", "", "", "", "", "", "", "", "", "R1", "R2", "R3", "R4", "R5", "R6"}, 16, 0},
    {"a quote left open runs to the end of the line", kCount + "\"A,B\r\n" + kReplyLine,
     {"AB", "", "", "", "", "", "", "", "", "", "R1", "R2", "R3", "R4", "R5", "R6"}, 16, 0},
    {"over-long fields are cut to their widths", kCount + std::string(30, 'A') + ",B,C,D,E,F," + std::string(25, 'P') +
                                                     "\r\n" + std::string(50, 'R') + "\r\n",
     {std::string(26, 'A'), "B", "C", "D", "E", "F", std::string(19, 'P'), "", "", "", std::string(40, 'R')}, 16, 0},
    {"blanks left at the end of a cut field go", kCount + std::string(25, 'A') + "  Z\r\n\r\n",
     {std::string(25, 'A')}, 16, 0},
    {"control characters are dropped, an end-of-file byte too", kCount + "A\tB\x1b" "C,D\r\n\x1a\r\n", {"ABC", "D"},
     16, 0},
    {"LF alone ends a line too", " 1 \nA,B\nR\n", {"A", "B", "", "", "", "", "", "", "", "", "R"}, 16, 0},
    {"leading blanks of unquoted fields stay, trailing ones go", kCount + "   A  ,  B\r\n" + kReplyLine,
     {"   A", "  B", "", "", "", "", "", "", "", "", "R1", "R2", "R3", "R4", "R5", "R6"}, 16, 0},
    {"periods in front go, as no editor takes one first", kCount + ".DOT,..A, .B,\".Q\",\t.C,.\r\n.R\r\n",
     {"DOT", "A", " .B", "Q", "C", "", "", "", "", "", "R"}, 16, 0},
    {"lines after the third are never read", kCount + "A\r\nB\r\nC,D,E\r\nMORE\r\n", {"A", "", "", "", "", "", "", "",
                                                                                       "", "", "B"},
     16, 0},
};

TEST(HeaderFile, ReadingFilesTheseWritersDoNotProduce) {
  // The failure and the count are compared besides the values, because an empty result alone could
  // not tell a broken file from an empty header.
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.what);
    const Contents got = header_file::Read(c.bytes);
    EXPECT_EQ(got.failure, c.failure);
    EXPECT_EQ(got.valuesRead, c.valuesRead);
    EXPECT_EQ(Values(got), Sixteen(c.values));
  }
}

TEST(HeaderFile, TheWriterNeverLetsAFieldSpillIntoTheNext) {
  // A comma, a quote or a control character inside a field is dropped instead of being quoted, and
  // 30 X's are cut to 26. The line must still hold exactly nine commas, or the reader would put
  // later values into the wrong fields.
  const std::vector<std::string> header = {"A,B", "\"Q\"", std::string(30, 'X'), "TAB\tEND", "", "", "", "", "", ""};
  EXPECT_EQ(header_file::FieldsLine(header, header_file::HeaderWidths()),
            "AB,Q," + std::string(26, 'X') + ",TABEND,,,,,,\r\n");
}

}  // namespace
