// A CSV file read as records: its first line names the columns, every
// other row is one record.
#pragma once

#include <string_view>
#include <vector>

#include "interop/column_map.h"
#include "interop/input_text.h"
#include "interop/source_record.h"

// Fails with RefusedInput for an empty file, a malformed one, or a header
// that feeds no field; records before the fault have reached `sink`.
void CsvRecords(InputText& text, const std::vector<MapChoice>& choices, SourceSink& sink);
SourceFile CsvRecords(std::string_view text, std::string_view shownName, const std::vector<MapChoice>& choices);
