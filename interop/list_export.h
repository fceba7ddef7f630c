// kvlist export: a mailing list to a CSV file in UTF-8 whose first line
// names the ten fields, or to vCard 4.0 cards when the name ends in .vcf.
#pragma once

#include <ostream>
#include <string>

struct ExportOptions {
  bool all = false;    // deleted (all-empty) records are written too
  bool force = false;  // an existing output file is replaced
  bool bom = false;    // a CSV file begins with a UTF-8 byte order mark
};

// `output` "-" writes to `out`. Fails with RefusedInput.
void ExportList(const std::string& list, const std::string& output, const ExportOptions& options, std::ostream& out,
                std::ostream& err);
