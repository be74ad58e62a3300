// Text against fair references in the same run: a line drawn into a mask against cairo's
// cairo_show_text into an A8 surface with the same DejaVu face and size, and a paragraph laid out
// against the plain sum of its cached advances.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <fstream>
#include <iterator>
#include <string>

#include "bench/Comparison.h"
#include "foundation/streams/YMemoryStream.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/drawing/fonts/YFontFace.h"
#include "gui/drawing/fonts/YTextLayout.h"
#include "gui/drawing/fonts/YTextSource.h"
#include "gui/drawing/images/YAlphaMask.h"

namespace {

// The file is read on the first call and kept until the process ends. If it can't be opened, the
// string is empty and nothing is reported here.
const std::string& DejaVuBytes() {
  static const std::string bytes = [] {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  return bytes;
}

void LoadDejaVu(YFont& font, double height) {
  YMemoryStream stream;
  // The stream is attached to the static string's bytes, which outlive the fonts loaded here.
  stream.Attach(DejaVuBytes().data(), static_cast<std::int64_t>(DejaVuBytes().size()));
  font.LoadFromMemory(stream, false, false, height, 0);
}

// Repeats a 70-character sentence, then cuts to the exact length: 200 takes three copies, 210
// characters, and drops the last ten. The text is plain ASCII, so FromLatin1 gets one character
// per byte.
std::string Words(std::size_t length) {
  const std::string words = "The quick brown fox jumps over the lazy dog, gain -3.5 dB at 1.2 kHz. ";
  std::string text;
  while (text.size() < length) text += words;
  text.resize(length);
  return text;
}

void DrawTextLine200(benchmark::State& state) {
  YFont::StartFontEngine();
  YFont font;
  LoadDejaVu(font, 12);
  const std::string line = Words(200);
  const YString text = YString::FromLatin1(line.c_str());
  const YSize extent = font.GetTextExtent(text);
  YAlphaMask mask;
  mask.SetSize(extent);
  // Same pixel size as the mask, so both sides clear and draw over equal areas.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, extent.width, extent.height);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 12);
  cairo_font_extents_t metrics;
  cairo_font_extents(cr, &metrics);
  state.SetLabel("YAlphaMask::DrawText vs cairo_show_text (A8)");
  CompareWithReference(
      state,
      [&](int) {
        mask.Fill(0);
        // Right and bottom are inclusive, hence the minus one.
        mask.DrawText(YRect{0, 0, extent.width - 1, extent.height - 1}, text, font, 0x10, 255);
        benchmark::DoNotOptimize(mask.GetCoverage());
      },
      [&](int) {
        // The context keeps its operator between passes, so each pass sets both. CLEAR empties the
        // surface as Fill(0) does the mask; without it, ADD would pile each pass's coverage onto
        // the last.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
        // cairo places text by its baseline, so moving down by the ascent puts the top of the line
        // at y = 0.
        cairo_move_to(cr, 0, metrics.ascent);
        cairo_show_text(cr, line.c_str());
        // cairo requires a flush before the surface's pixels are read directly.
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
      },
      1.0, 16);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  // The font is still in scope when the engine stops, so it is emptied first rather than left to
  // its destructor, which runs later.
  font.Clear();
  YFont::StopFontEngine();
}
BENCHMARK(DrawTextLine200)->Unit(benchmark::kMicrosecond);

void LayoutParagraph10000(benchmark::State& state) {
  YFont::StartFontEngine();
  YFont font;
  LoadDejaVu(font, 12);
  const std::string paragraph = Words(10000);
  const YString text = YString::FromLatin1(paragraph.c_str());
  YFontFace& face = *font.GetFace();
  state.SetLabel("YTextLayout at 300 px vs the sum of cached advances");
  CompareWithReference(
      state,
      [&](int) {
        // Source and layout are built anew in each pass, so no pass can reuse an earlier layout's
        // result.
        YStringTextSource source(text, &font);
        YTextLayout layout;
        // Columns 0 to 299 make the 300 px width. A bottom of 2147483646 leaves the height
        // practically unlimited, and the inclusive height, 2147483647, still fits 32 bits.
        YTextLayout::Begin(layout, YRect{0, 0, 299, 2147483646}, &source, 0);
        std::int32_t last = 0;
        // Walking the glyphs and keeping the last right edge makes the pass use the placements.
        layout.ForEachGlyph([&](const YGlyphPlacement& placement) { last = placement.Cell.right; });
        benchmark::DoNotOptimize(last);
      },
      [&](int) {
        std::int32_t width = 0;
        // The units as the layout reads them, not through the string's check of its storage.
        const char16_t* units = text.GetUnits();
        // Each advance is divided by 64 before it is added; this loop does no line breaking or
        // placement, so it serves as a floor for the layout's cost.
        for (std::int32_t i = 0; i < text.GetLength(); ++i) width += face.GetGlyph(units[i])->AdvanceX / 64;
        benchmark::DoNotOptimize(width);
      },
      static_cast<double>(paragraph.size()), 8);
  font.Clear();
  YFont::StopFontEngine();
}
BENCHMARK(LayoutParagraph10000)->Unit(benchmark::kMicrosecond);

}  // namespace
