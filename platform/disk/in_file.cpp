// Reading an open file the way the programs' line and field input does. A
// read that fails consumes nothing, so a recovery handler can retry it.
#include <climits>

#include "platform/disk/disk.h"
#include "platform/dos_error.h"

namespace {

// Length of the line end at `i`: CR LF, a CR alone or a LF alone; 0 when
// there is none. The PC's line input ends a line at every CR, so no line
// read ever carries one into a value.
std::size_t LineEndAt(const std::string& b, std::size_t i) {
  if (i >= b.size()) return 0;
  if (b[i] == '\n') return 1;
  if (b[i] == '\r') return i + 1 < b.size() && b[i + 1] == '\n' ? 2 : 1;
  return 0;
}

bool ParseLong(std::string_view text, long& out) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  // Saturates rather than wrapping: a caller that checks a range refuses a
  // huge number as out of range, never as a small one.
  unsigned long magnitude = 0;
  const unsigned long limit = negative ? static_cast<unsigned long>(LONG_MAX) + 1 : LONG_MAX;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const unsigned long digit = static_cast<unsigned long>(c - '0');
    magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
  }
  out = negative ? (magnitude == limit ? LONG_MIN : -static_cast<long>(magnitude))
                 : static_cast<long>(magnitude);
  return true;
}

}  // namespace

InFile::InFile(std::string bytes, FaultPlan* faults, std::string name, FileIdentity identity)
    : bytes_(std::move(bytes)), faults_(faults), name_(std::move(name)), identity_(identity) {}

void InFile::CheckRead() {
  if (faults_) faults_->Check(DeviceOp::kRead, name_);
}

bool InFile::AtLineStart() const {
  if (pos_ == 0 || pos_ >= bytes_.size()) return true;
  return bytes_[pos_ - 1] == '\n' || bytes_[pos_ - 1] == '\r';
}

bool InFile::AtEndOfText() const {
  for (std::size_t i = pos_; i < bytes_.size(); ++i) {
    if (bytes_[i] != '\r' && bytes_[i] != '\n' && bytes_[i] != '\x1A') return false;
  }
  return true;
}

std::string InFile::ReadLine() {
  CheckRead();
  if (AtEnd()) throw DosError(dos::kInputPastEnd);
  std::size_t end = pos_;
  while (end < bytes_.size() && LineEndAt(bytes_, end) == 0) ++end;
  std::string line = bytes_.substr(pos_, end - pos_);
  pos_ = end + LineEndAt(bytes_, end);
  return line;
}

std::string InFile::ReadField() {
  CheckRead();
  std::size_t p = pos_;
  while (p < bytes_.size() && bytes_[p] == ' ') ++p;
  if (p >= bytes_.size()) throw DosError(dos::kInputPastEnd);

  std::string field;
  if (bytes_[p] == '"') {
    const std::size_t start = ++p;
    while (p < bytes_.size() && bytes_[p] != '"' && LineEndAt(bytes_, p) == 0) ++p;
    // A quote still open at the end of the file means the file was cut
    // short; taking the piece as the whole field would hide that.
    if (p >= bytes_.size()) throw DosError(dos::kInputPastEnd);
    field = bytes_.substr(start, p - start);
    if (bytes_[p] == '"') ++p;
    while (p < bytes_.size() && bytes_[p] != ',' && LineEndAt(bytes_, p) == 0) ++p;
  } else {
    const std::size_t start = p;
    while (p < bytes_.size() && bytes_[p] != ',' && LineEndAt(bytes_, p) == 0) ++p;
    std::size_t end = p;
    while (end > start && bytes_[end - 1] == ' ') --end;
    field = bytes_.substr(start, end - start);
  }
  if (p < bytes_.size()) p += bytes_[p] == ',' ? 1 : LineEndAt(bytes_, p);
  pos_ = p;
  return field;
}

long InFile::ReadNumber() {
  const std::size_t before = pos_;
  const std::string field = ReadField();
  long n = 0;
  if (!ParseLong(field, n)) {
    pos_ = before;
    throw DosError(dos::kTypeMismatch);
  }
  return n;
}
