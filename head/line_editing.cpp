// The lines of one part edited one after the other, with the keys of the
// field editor's own that act within the part: Home, Alt+H and Enter.
#include "head/head_program.h"

#include "forms/editing_pass.h"

std::string& HeadProgram::Line(Part part, int n) {
  switch (part) {
    case Part::kReturnAddress:
      return state_.ReturnAddress(n);
    case Part::kPermitStamp:
      return state_.PermitStamp(n);
    case Part::kReplyAddress:
      break;
  }
  return state_.ReplyAddress(n);
}

// Each field starts empty, with the old text visible until the first key
// that is taken. Enter with nothing typed leaves the line as it was.
HeadProgram::PartEnd HeadProgram::EditLines(Part part) {
  const LinesLayout& layout = LayoutOf(part);
  for (int n = 1; n <= layout.lines;) {
    std::string result;
    int endFlag = 0;
    const EditOutcome outcome = editor_.Edit(layout.Row(n), layout.col, layout.width, endFlag, result);
    if (outcome.how != EditEnd::kOwnKey) {
      if (!result.empty()) Line(part, n) = result;
      if (n == layout.lines) return PartEnd::kPastLastLine;
      ++n;
      continue;
    }
    const Key key = outcome.key;
    if (key == keys::kEsc) return PartEnd::kEsc;
    if (key == keys::kDel) return PartEnd::kDel;
    if (key == keys::kEnd) return PartEnd::kEnd;
    if (key == keys::kIns) return PartEnd::kIns;
    OverwriteWithPeriods(con_, layout.Row(n), layout.col, layout.width);
    if (key == keys::kHome) {
      Line(part, n).clear();
      if (n == layout.lines) return PartEnd::kPastLastLineByHome;
      ++n;
      continue;
    }
    // Alt+H: the help, then the same line again from an empty field, with
    // its stored text written where it starts (a permit line too, not
    // centred).
    ShowHelpUntilEsc(con_, "~X:B=#1/");
    con_.TextAt(layout.Row(n), layout.col, Line(part, n));
  }
  return PartEnd::kPastLastLine;
}
