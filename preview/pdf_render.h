// The cards of a laid-out stream as a PDF, one postcard-sized page a card,
// in a monospaced font at the printer's pitches.
#pragma once

#include <filesystem>

#include "preview/print_stream.h"

namespace preview {

// Throws std::runtime_error when the PDF cannot be written.
void RenderPdf(const Layout& layout, const std::filesystem::path& pdf);

// Lets cairo free the fonts it keeps for later renders, so that a process
// that renders and goes on (a test run under the leak checker) ends clean.
void ReleaseFonts();

}  // namespace preview
