// The rules are written from the formats, not from the programs' code, so
// that a program writing something else is caught; the format's own
// writers (count line, record line, header fields line) are the oracle for
// the exact bytes.
#include "tests/campaign/file_rules.h"

#include <limits>

#include "common/common_state.h"
#include "format/number_format.h"
#include "datafile/data_file.h"
#include "head/header_file.h"
#include "notes/message_file.h"
#include "platform/disk/disk.h"
#include "platform/dos_error.h"

namespace {

bool HasControl(std::string_view s) {
  // Bytes are taken as unsigned so that characters from 128 up, which are negative where char is
  // signed, do not pass for control characters.
  for (unsigned char c : s)
    if (c < 32) return true;
  return false;
}

// Makes a value fit for a one-line fault message: each control character becomes a caret and its
// decimal code, so a carriage return shows as ^13 and cannot break the line.
std::string Shown(std::string_view s) {
  std::string out = "\"";
  for (unsigned char c : s) out += c < 32 ? "^" + std::to_string(c) : std::string(1, static_cast<char>(c));
  return out + "\"";
}

// An address or header line: typed in a field that refuses both marks.
void CheckLine(std::vector<std::string>& faults, const std::string& what, std::string_view value, int width,
               bool periodFirstRefused) {
  // The four tests are independent, so one value can add several faults. An empty value passes
  // them all.
  if (HasControl(value)) faults.push_back(what + " holds a control character: " + Shown(value));
  if (value.find_first_of("\",") != std::string_view::npos)
    faults.push_back(what + " holds a double quote or a comma: " + Shown(value));
  if (value.size() > static_cast<std::size_t>(width))
    faults.push_back(what + " is longer than " + std::to_string(width) + ": " + Shown(value));
  if (periodFirstRefused && !value.empty() && value[0] == '.')
    faults.push_back(what + " begins with a period: " + Shown(value));
}

}  // namespace

std::vector<std::string> CommonStateFaults(const std::array<std::string, kCommonValues>& values) {
  // CommonState works on an array it may write through, so it is given a copy and the caller's
  // values stay as they are.
  std::array<std::string, kCommonValues> copy = values;
  CommonState s(copy);
  std::vector<std::string> faults;
  // This sweep covers every value by its number from 1, message lines included, which get no other
  // test for control characters below.
  for (int n = 1; n <= kCommonValues; ++n)
    if (HasControl(s.Field(n)))
      faults.push_back("common value " + std::to_string(n) + " holds a control character: " + Shown(s.Field(n)));
  if (s.DataDrive().size() > 1) faults.push_back("the data drive is more than a letter: " + Shown(s.DataDrive()));
  // ConfigRecordOf puts the path between double quotes with no escape, so a quote inside it would
  // end the value early.
  if (s.DataPath().find('"') != std::string::npos)
    faults.push_back("the data path holds a double quote: " + Shown(s.DataPath()));
  for (int n = 1; n <= 6; ++n) {
    CheckLine(faults, "return address " + std::to_string(n), s.ReturnAddress(n), header_file::kReturnWidth, true);
    CheckLine(faults, "reply address " + std::to_string(n), s.ReplyAddress(n), header_file::kReplyWidth, true);
  }
  for (int k = 1; k <= 4; ++k)
    CheckLine(faults, "permit stamp " + std::to_string(k), s.PermitStamp(k), header_file::kPermitWidth, true);
  // Only the width is tested here. Quotes and commas are allowed in a message, unlike in an
  // address, because message lines are stored as plain lines without quotes around them.
  for (int n = 1; n <= kMessageLines; ++n) {
    const auto width = static_cast<std::size_t>(MessageLineWidth(n));
    if (s.CardMessage(n).size() > width) faults.push_back("card message line " + std::to_string(n) + " is too long");
    if (s.ReplyMessage(n).size() > width) faults.push_back("reply message line " + std::to_string(n) + " is too long");
  }
  for (int flag : {13, 14, 16, 17, 67}) {
    const std::string& v = s.Field(flag);
    if (v != "" && v != "NO" && v != "YES") faults.push_back("flag " + std::to_string(flag) + " is " + Shown(v));
  }
  return faults;
}

std::optional<std::vector<AddressRecord>> DataFileRecords(std::string_view bytes) {
  try {
    DataFileReader reader(InFile(std::string(bytes), nullptr, "DATA"));
    // The count line has to be read first, since it sets how many records are asked for. A count
    // of 0 gives an empty list, which is still a file that reads whole, not a missing result.
    std::vector<AddressRecord> records(static_cast<std::size_t>(reader.ReadCount()));
    for (auto& r : records) r = reader.ReadRecord();
    return records;
  } catch (const DosError&) {
    return std::nullopt;
  }
}

std::vector<std::string> DataFileFaults(std::string_view bytes) {
  const auto records = DataFileRecords(bytes);
  if (!records) return {"the data file does not read back whole"};
  std::vector<std::string> faults;
  // The file is written again from the records just read and compared as a whole at the end. That
  // catches what the reading loop passes over: with a count of 2 and three records present, only
  // two are written again and the bytes differ.
  std::string written = CountLine(static_cast<int>(records->size()));
  for (std::size_t k = 0; k < records->size(); ++k) {
    const AddressRecord& r = (*records)[k];
    written += RecordLine(r);
    // No width: a list from elsewhere may hold longer values, which the
    // programs show cut and write back as they found them.
    for (int f = 1; f <= AddressRecord::kFieldCount; ++f)
      CheckLine(faults, "record " + std::to_string(k + 1) + " field " + std::to_string(f), r.Field(f),
                std::numeric_limits<int>::max(), false);
  }
  if (written != bytes) faults.push_back("the data file is not in the form a save writes");
  return faults;
}

std::vector<std::string> MessageFileFaults(std::string_view bytes) {
  std::vector<std::string> faults;
  std::string_view rest = bytes;
  // Takes the next line off the front of `rest`, without its line end. Text with no CR LF after it
  // counts as no line and stays in `rest`, so a last line cut short is reported as missing.
  auto line = [&]() -> std::optional<std::string_view> {
    const std::size_t end = rest.find("\r\n");
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view l = rest.substr(0, end);
    rest.remove_prefix(end + 2);
    return l;
  };
  // An empty file fails here too, since a missing line is not equal to the expected one.
  if (line() != std::optional<std::string_view>(" 1 ")) faults.push_back("the message file's count line is wrong");
  for (int i = 0; i < 2 * kMessageLines && faults.empty(); ++i) {
    const auto l = line();
    const int n = i % kMessageLines + 1;
    if (!l) {
      faults.push_back("the message file ends at line " + std::to_string(i + 2));
    } else if (HasControl(*l) || l->size() > static_cast<std::size_t>(MessageLineWidth(n))) {
      faults.push_back("message file line " + std::to_string(i + 2) + " is not a message line: " + Shown(*l));
    }
  }
  // Left-over bytes mean something only when every line before them was read.
  if (faults.empty() && !rest.empty()) faults.push_back("the message file goes on after its 43rd line");
  return faults;
}

std::vector<std::string> HeaderFileFaults(std::string_view bytes) {
  const header_file::Contents c = header_file::Read(bytes);
  // This must come before the rewriting below, which needs all the fields to be filled in.
  if (c.failure != 0 || c.valuesRead != header_file::kAllFields) return {"the header file does not read back whole"};
  std::vector<std::string> faults;
  const std::span<const std::string> values(c.values);
  // The return address and permit stamps go on one line, the reply address on the next, each with
  // its own widths. Comparing the bytes finds differences in form that reading alone would accept.
  const std::string written = header_file::CountLine() +
                              header_file::FieldsLine(values.first(header_file::kHeaderFields), header_file::HeaderWidths()) +
                              header_file::FieldsLine(values.subspan(header_file::kHeaderFields), header_file::ReplyWidths());
  if (written != bytes) faults.push_back("the header file is not in the form a save writes");
  return faults;
}

std::string MessageFileOf(const std::array<std::string, kCommonValues>& values) {
  std::array<std::string, kCommonValues> copy = values;
  CommonState s(copy);
  // One count line, then 21 card lines and 21 reply lines, make the 43 lines that
  // MessageFileFaults expects in this same order. Empty message lines are written too, as a bare
  // CR LF.
  std::string out = NumberItem(1) + "\r\n";
  for (int n = 1; n <= kMessageLines; ++n) out += s.CardMessage(n) + "\r\n";
  for (int n = 1; n <= kMessageLines; ++n) out += s.ReplyMessage(n) + "\r\n";
  return out;
}

std::string HeaderFileOf(const std::array<std::string, kCommonValues>& values) {
  std::array<std::string, kCommonValues> copy = values;
  CommonState s(copy);
  std::array<std::string, header_file::kHeaderFields> header;
  for (int n = 1; n <= 6; ++n) header[static_cast<std::size_t>(n - 1)] = s.ReturnAddress(n);
  // The stamps follow the six address lines: k = 1 goes to index 6 and k = 4 to index 9.
  for (int k = 1; k <= 4; ++k) header[static_cast<std::size_t>(5 + k)] = s.PermitStamp(k);
  std::array<std::string, header_file::kReplyLines> reply;
  for (int n = 1; n <= 6; ++n) reply[static_cast<std::size_t>(n - 1)] = s.ReplyAddress(n);
  return header_file::CountLine() + header_file::FieldsLine(header, header_file::HeaderWidths()) +
         header_file::FieldsLine(reply, header_file::ReplyWidths());
}

std::string ConfigRecordOf(const std::array<std::string, kCommonValues>& values) {
  // Drive B and path MAIL give "B","MAIL" and a CR LF.
  return "\"" + values[0] + "\",\"" + values[1] + "\"\r\n";
}
