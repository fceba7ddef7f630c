// Field values are what a user typed or a file held: they go to the display
// as text, never through the screen manager, so that a "~X:" in one is
// shown and not taken for a screen command. A value longer than its field
// (a file from elsewhere) is cut at the edge of the screen.
#include "common/record_form.h"

void ShowFormFields(Console& con, const AddressRecord& values) {
  for (const FormField& f : kFormFields) {
    const std::string& text = values.*f.value;
    con.TextAt(f.row, f.col, std::string_view(text).substr(0, static_cast<std::size_t>(kScreenCols - f.col + 1)));
  }
}
