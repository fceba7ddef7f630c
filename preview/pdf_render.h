// The cards of a laid-out stream as a PDF, one postcard-sized page a card,
// in a monospaced font at the printer's pitches.
#pragma once

#include <filesystem>

#include "preview/print_stream.h"

namespace preview {

// Throws std::runtime_error when the PDF cannot be written.
void RenderPdf(const Layout& layout, const std::filesystem::path& pdf);

}  // namespace preview
