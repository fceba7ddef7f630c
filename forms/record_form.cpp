// Field values are what a user typed or a file held: they go to the display
// as text, never through the screen manager, so that a "~X:" in one is
// shown and not taken for a screen command, and never past their field.
#include "forms/record_form.h"

void ShowFormFields(Console& con, const AddressRecord& values) {
  for (const FormField& f : kFormFields) con.TextAt(f.row, f.col, values.*f.value, f.width);
}
