// The editing pass over the header: the return address, then the permit
// stamp, as the sub-menu chose, with its flags and its confirmation.
#include "head/head_program.h"

#include "cards/address_side.h"
#include "forms/editing_pass.h"

namespace {

constexpr const char* kPermitScreen = "~X:S=PERMIT/";

}  // namespace

// The permit lines stand centred in their box the way the postcard prints
// them: a half column left over is taken down.
void HeadProgram::WriteHeader() {
  con_.Color(14, 0);
  const LinesLayout& ra = kReturnAddressLines;
  for (int n = 1; n <= ra.lines; ++n) con_.TextAt(ra.Row(n), ra.col, OverField(state_.ReturnAddress(n), ra.width));
  const LinesLayout& ps = kPermitStampLines;
  for (int k = 1; k <= ps.lines; ++k) {
    const std::string line = state_.PermitStamp(k).substr(0, static_cast<std::size_t>(ps.width));
    const std::string blanks(static_cast<std::size_t>(PermitIndent(line.size())), ' ');
    con_.TextAt(ps.Row(k), ps.col, OverField(blanks + line, ps.width));
  }
}

void HeadProgram::EmptySection() {
  if (section_ != Section::kPermitStamp)
    for (int n = 1; n <= kReturnAddressLines.lines; ++n) state_.ReturnAddress(n).clear();
  if (section_ != Section::kReturnAddress)
    for (int k = 1; k <= kPermitStampLines.lines; ++k) state_.PermitStamp(k).clear();
  SetSectionFlags("NO");
}

void HeadProgram::SetSectionFlags(const char* value) {
  if (section_ != Section::kPermitStamp) state_.ReturnAddressFlag() = value;
  if (section_ != Section::kReturnAddress) state_.PermitStampFlag() = value;
}

HeadProgram::Place HeadProgram::HeaderPass() {
  const Part first = section_ == Section::kPermitStamp ? Part::kPermitStamp : Part::kReturnAddress;
  con_.Print(kPermitScreen);
  WriteHeader();
  Part part = first;
  for (;;) {
    const PartEnd end = EditLines(part);
    if (end == PartEnd::kEsc) return Place::kMenu;
    if (end == PartEnd::kEnd) {
      EmptySection();
      return Place::kMenu;
    }
    if (end == PartEnd::kDel) {
      EmptySection();
      WriteHeader();
      continue;
    }
    if (end == PartEnd::kPastLastLine || end == PartEnd::kPastLastLineByHome) {
      if (part == Part::kReturnAddress) {
        state_.ReturnAddressFlag() = "YES";
        if (section_ == Section::kTotal) {
          part = Part::kPermitStamp;
          continue;
        }
      } else if (end == PartEnd::kPastLastLine) {
        state_.PermitStampFlag() = "YES";
      }
    }

    con_.Print(kPermitScreen);
    WriteHeader();
    con_.Print(kConfirmationBox);
    if (AnsweredYes(con_)) {
      SetSectionFlags("YES");
      con_.Color(14, 0);
      return Place::kMenu;
    }
    con_.Color(14, 0);
    con_.Print(kPermitScreen);
    WriteHeader();
    part = first;
  }
}
