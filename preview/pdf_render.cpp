// Each character is drawn at the place the printer's head would strike it:
// the font is scaled so that its advance is exactly the pitch, so a whole
// run is one text call and the columns stay true.
#include "preview/pdf_render.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/screen/cp437.h"

namespace preview {
namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kPageWidth = kCardWidthInches * kPointsPerInch;
constexpr double kPageHeight = kCardHeightInches * kPointsPerInch;
constexpr double kLineHeight = kPointsPerInch / kLinesPerInch;
// The font the README names; fontconfig stands in another monospaced one
// if it is missing, and the scaling below keeps the pitch all the same.
constexpr const char* kFontFamily = "DejaVu Sans Mono";
// Where the baseline sits in a line, from its top.
constexpr double kBaseline = 0.78 * kLineHeight;

struct SurfaceFree {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};

double Points(int units) { return units * kPointsPerInch / kUnitsPerInch; }

}  // namespace

void RenderPdf(const Layout& layout, const std::filesystem::path& pdf) {
  std::unique_ptr<cairo_surface_t, SurfaceFree> surface(
      cairo_pdf_surface_create(pdf.c_str(), kPageWidth, kPageHeight));
  std::unique_ptr<cairo_t, ContextFree> cr(cairo_create(surface.get()));
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot write " + pdf.string() + ": " +
                             cairo_status_to_string(cairo_surface_status(surface.get())));
  }
  cairo_select_font_face(cr.get(), kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr.get(), 1.0);
  cairo_text_extents_t one;
  cairo_text_extents(cr.get(), "M", &one);
  const double size = Points(kNormalPitch) / one.x_advance;
  cairo_matrix_t normal, condensed;
  cairo_matrix_init_scale(&normal, size, size);
  cairo_matrix_init_scale(&condensed, size * kCondensedPitch / kNormalPitch, size);

  for (const Card& card : layout.cards) {
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    for (std::size_t line = 0; line < card.lines.size(); ++line) {
      const double baseline = static_cast<double>(line) * kLineHeight + kBaseline;
      for (const TextRun& run : card.lines[line]) {
        cairo_set_font_matrix(cr.get(), run.condensed ? &condensed : &normal);
        cairo_move_to(cr.get(), Points(run.x), baseline);
        cairo_show_text(cr.get(), Cp437ToUtf8(run.text).c_str());
      }
    }
    cairo_show_page(cr.get());
  }
  cr.reset();
  cairo_surface_finish(surface.get());
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot write " + pdf.string() + ": " +
                             cairo_status_to_string(cairo_surface_status(surface.get())));
  }
}

void ReleaseFonts() {
  cairo_debug_reset_static_data();
  FcFini();
}

}  // namespace preview
