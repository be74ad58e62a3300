// The software drawer's blits, masks, pattern fills and text against cairo's image surfaces doing
// the same work in the same run: BitBlt 512 x 512 in Copy and in AlphaBlend (a half-transparent
// source at opacity 200) and a Copy of a rectangle inside both bitmaps, 10,000 glyph-sized 12 x 16
// AlphaMask calls, PatBlt over 1920 x 1080 from an 8 x 8 tile, and a wrapped paragraph of 2,000
// characters against cairo_show_glyphs on the same FreeType face and glyph positions (the layout
// alone reported beside it).
#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench/CairoAndBitmap.h"
#include "bench/Comparison.h"
#include "tests/gui/drawing/fonts/DejaVuSans.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/drawing/fonts/YFontFace.h"
#include "gui/drawing/fonts/YTextLayout.h"
#include "gui/drawing/fonts/YTextSource.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "gui/drawing/images/YBitmap.h"

namespace {


// cairo's pixels are premultiplied: the same straight-alpha picture converted once.
cairo_surface_t* CairoCopy(const YBitmap& bitmap) {
  // The caller owns the returned surface and must release it with cairo_surface_destroy.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap.GetWidth(), bitmap.GetHeight());
  // cairo requires a flush before the pixels are written directly, so that no pending drawing
  // lands on top of them.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  // cairo chooses the row length in bytes, so rows are addressed by the stride and not by width
  // times four.
  const int stride = cairo_image_surface_get_stride(surface);
  for (std::int32_t y = 0; y < bitmap.GetHeight(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (std::int32_t x = 0; x < bitmap.GetWidth(); ++x) {
      const std::uint32_t p = bitmap.GetPixel(x, y);
      const std::uint32_t a = p >> 24;
      // Scales one channel by alpha and puts it back at its own shift, rounding down: a channel of
      // 200 at alpha 128 becomes 200 * 128 / 255 = 100. Alpha 255 leaves the channel unchanged.
      auto scaled = [&](int shift) { return ((p >> shift & 0xFF) * a / 255) << shift; };
      row[x] = a << 24 | scaled(16) | scaled(8) | scaled(0);
    }
  }
  // Tells cairo that the pixels changed behind its back; without this it may go on using cached
  // contents.
  cairo_surface_mark_dirty(surface);
  return surface;
}

// Random colours under one constant alpha, which must be 0 to 255 to fit the top byte. The fixed
// seed gives the same picture in each run, so timings stay comparable.
void FillPicture(YBitmap& bitmap, std::uint32_t alpha) {
  std::mt19937 random(3);
  for (std::int32_t y = 0; y < bitmap.GetHeight(); ++y) {
    for (std::int32_t x = 0; x < bitmap.GetWidth(); ++x) {
      bitmap.SetPixel(x, y, alpha << 24 | (static_cast<std::uint32_t>(random()) & 0x00FFFFFF));
    }
  }
}

using Target = CairoAndBitmap;

void BitBlt512(benchmark::State& state) {
  // Argument 0 measures the opaque copy, 1 the blend; the choice sets the source alpha, the paint
  // mode and the cairo operator together, so both sides do the same kind of work.
  const bool copy = state.range(0) == 0;
  YBitmap source(YSize{512, 512});
  FillPicture(source, copy ? 255 : 128);
  cairo_surface_t* cairoSource = CairoCopy(source);
  Target target(512, 512);
  // Operator and source stay set in the context, so they are set once here and the reference call
  // only paints.
  cairo_set_operator(target.context, copy ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
  cairo_set_source_surface(target.context, cairoSource, 0, 0);
  state.SetLabel(copy ? "BitBlt Copy vs cairo SOURCE" : "BitBlt AlphaBlend alpha 128 opacity 200 vs cairo OVER");
  CompareWithReference(
      state,
      [&](int) {
        target.drawer.BitBlt(YRect{0, 0, 511, 511}, source, YPoint{0, 0}, 200, copy ? kPaintCopy : kPaintAlphaBlend);
        benchmark::DoNotOptimize(target.bitmap.GetPixels());
      },
      [&](int) {
        if (copy) {
          cairo_paint(target.context);
        } else {
          // cairo takes opacity as 0 to 1, so 200 becomes about 0.784. With the source's alpha of
          // 128 the picture covers about 0.39 of what lies below.
          cairo_paint_with_alpha(target.context, 200 / 255.0);
        }
        target.FinishCairo();
      },
      512.0 * 512.0, 16);
  // Drops only this function's reference; the context holds its own for as long as the surface is
  // its source.
  cairo_surface_destroy(cairoSource);
}
BENCHMARK(BitBlt512)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Copy of a rectangle inside both bitmaps, so no row lies end to end with the next: rows one by
// one at starts off the 16-byte lines.
void BitBltInnerCopy(benchmark::State& state) {
  YBitmap source(YSize{512, 512});
  FillPicture(source, 255);
  cairo_surface_t* cairoSource = CairoCopy(source);
  Target target(512, 512);
  // Edges are inclusive: 506 - 5 + 1 = 502 columns and 508 - 3 + 1 = 506 rows. Read from origin
  // (2, 1), the last source pixel is (503, 506), still inside the 512 x 512 bitmap.
  const YRect rect{5, 3, 506, 508};
  const YPoint origin{2, 1};
  cairo_set_operator(target.context, CAIRO_OPERATOR_SOURCE);
  // cairo wants the place where the source's (0, 0) falls, not the source point to start from: 5 -
  // 2 = 3 and 3 - 1 = 2, so target pixel (5, 3) reads source pixel (2, 1) as in BitBlt.
  cairo_set_source_surface(target.context, cairoSource, rect.left - origin.x, rect.top - origin.y);
  state.SetLabel("BitBlt Copy 502x506 inside 512x512 vs cairo SOURCE fill");
  const double width = rect.right - rect.left + 1;
  const double height = rect.bottom - rect.top + 1;
  CompareWithReference(
      state,
      [&](int) {
        target.drawer.BitBlt(rect, source, origin, 255, kPaintCopy);
        benchmark::DoNotOptimize(target.bitmap.GetPixels());
      },
      [&](int) {
        // cairo_fill clears the path, so the rectangle has to be added again for each call.
        cairo_rectangle(target.context, rect.left, rect.top, width, height);
        cairo_fill(target.context);
        target.FinishCairo();
      },
      width * height, 16);
  cairo_surface_destroy(cairoSource);
}
BENCHMARK(BitBltInnerCopy)->Unit(benchmark::kMicrosecond);

void GlyphMasks(benchmark::State& state) {
  constexpr int kCount = 10000;
  YAlphaMask mask;
  mask.SetSize(YSize{12, 16});
  std::mt19937 random(5);
  // Every fifth byte is zero, so the mask mixes empty and covered pixels. The places below draw
  // from the same generator, so a change to this loop moves them too.
  for (std::int32_t i = 0; i < 12 * 16; ++i)
    YAlphaMaskWriter(mask).Coverage()[i] = static_cast<std::uint8_t>(i % 5 == 0 ? 0 : random());
  cairo_surface_t* cairoMask = cairo_image_surface_create(CAIRO_FORMAT_A8, 12, 16);
  cairo_surface_flush(cairoMask);
  for (std::int32_t y = 0; y < 16; ++y) {
    for (std::int32_t x = 0; x < 12; ++x) {
      // The A8 surface may pad its rows, so its index uses the stride, while our coverage is
      // packed at 12 bytes a row.
      cairo_image_surface_get_data(cairoMask)[y * cairo_image_surface_get_stride(cairoMask) + x] =
          mask.GetCoverage()[y * 12 + x];
    }
  }
  cairo_surface_mark_dirty(cairoMask);
  std::vector<YPoint> places;
  for (int i = 0; i < kCount; ++i) {
    // The remainders keep each mask wholly on the target: x is at most 1907, so the right edge is
    // at most 1918, and the bottom edge at most 1063 + 15 = 1078. No clipping is measured.
    places.push_back(YPoint{static_cast<std::int32_t>(random() % (1920 - 12)), static_cast<std::int32_t>(random() % (1080 - 16))});
  }
  Target target(1920, 1080);
  cairo_set_operator(target.context, CAIRO_OPERATOR_OVER);
  // The same colour as 0xE6E6CC33 in the AlphaMask call: 0xE6 is 230, about 0.9 of 255, 0xCC is
  // 0.8 and 0x33 is 0.2. Change both together.
  cairo_set_source_rgba(target.context, 0.9, 0.8, 0.2, 0.9);
  state.SetLabel("10000 AlphaMask 12x16 AlphaBlend vs cairo_mask_surface OVER");
  CompareWithReference(
      state,
      [&](int) {
        for (const YPoint& at : places) {
          target.drawer.AlphaMask(YRect{at.x, at.y, at.x + 11, at.y + 15}, mask, YPoint{0, 0}, 0xE6E6CC33, kPaintAlphaBlend);
        }
        benchmark::DoNotOptimize(target.bitmap.GetPixels());
      },
      [&](int) {
        for (const YPoint& at : places) cairo_mask_surface(target.context, cairoMask, at.x, at.y);
        target.FinishCairo();
      },
      kCount, 1);
  cairo_surface_destroy(cairoMask);
}
BENCHMARK(GlyphMasks)->Unit(benchmark::kMillisecond);

void PatBltScreen(benchmark::State& state) {
  const bool copy = state.range(0) == 0;
  YBitmap tile(YSize{8, 8});
  FillPicture(tile, copy ? 255 : 160);
  cairo_surface_t* cairoTile = CairoCopy(tile);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(cairoTile);
  // By default a surface pattern is transparent outside its surface, so without the repeat only
  // one 8 x 8 tile would be drawn.
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
  Target target(1920, 1080);
  cairo_set_operator(target.context, copy ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
  cairo_set_source(target.context, pattern);
  state.SetLabel(copy ? "PatBlt 8x8 Copy vs cairo SOURCE repeat" : "PatBlt 8x8 alpha 160 AlphaBlend vs cairo OVER repeat");
  CompareWithReference(
      state,
      [&](int) {
        target.drawer.PatBlt(YRect{0, 0, 1919, 1079}, tile, YRect{0, 0, 7, 7}, 255, copy ? kPaintCopy : kPaintAlphaBlend);
        benchmark::DoNotOptimize(target.bitmap.GetPixels());
      },
      [&](int) {
        cairo_paint(target.context);
        target.FinishCairo();
      },
      1920.0 * 1080.0, 4);
  cairo_pattern_destroy(pattern);
  cairo_surface_destroy(cairoTile);
}
BENCHMARK(PatBltScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

std::string Paragraph() {
  const std::string words = "The quick brown fox jumps over the lazy dog; band 3 at 1.2 kHz, gain -3.5 dB, ratio 2:1. ";
  std::string text;
  while (text.size() < 2000) text += words;
  // The loop appends whole sentences and overshoots; the cut makes the length exactly 2000.
  text.resize(2000);
  return text;
}

// Holds one paragraph for both sides: our font and text, and cairo's face with the glyph positions
// taken from our layout. cairo therefore does no layout of its own in the reference.
struct TextScene {
  YFont font;
  YString text = YString::FromLatin1(Paragraph().c_str());
  YRect box{4, 4, 635, 795};
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  cairo_font_face_t* cairoFace = nullptr;
  std::vector<cairo_glyph_t> glyphs;

  TextScene() {
    YFont::StartFontEngine();
    LoadDejaVuSans(font, 13);
    FT_Init_FreeType(&library);
    FT_New_Face(library, kDejaVuSansPath, 0, &face);
    cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    // cairo gets our layout's glyph indexes at our pen positions on each line's baseline.
    YStringTextSource source(text, &font);
    YTextLayout layout;
    YTextLayout::Begin(layout, box, &source, 0);
    YGlyphPlacement placement;
    while (layout.NextGlyph(placement)) {
      // Placements without a mask have nothing to draw, so they are left out of cairo's list and
      // of the glyph count.
      if (placement.Mask == nullptr) continue;
      // cairo positions a glyph by its origin on the baseline, while the cell gives the top of the
      // line, hence the added ascent.
      glyphs.push_back(cairo_glyph_t{layout.CurrentGlyph->GlyphIndex, static_cast<double>(placement.Cell.left),
                                     static_cast<double>(placement.Cell.top + font.GetFace()->Ascent)});
    }
  }
  ~TextScene() {
    // The cairo face wraps the FreeType face without owning it, so it is let go first; the
    // FreeType face in turn must go before its library.
    cairo_font_face_destroy(cairoFace);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    font.Clear();
    YFont::StopFontEngine();
  }
  // Size and colour must match our side: 13 as in LoadDejaVuSans, and 0.1, 0.1, 0.15 for
  // 0xFF1A1A26 (26, 26 and 38 of 255).
  void Prepare(cairo_t* context) const {
    cairo_set_font_face(context, cairoFace);
    cairo_set_font_size(context, 13);
    cairo_set_operator(context, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgba(context, 0.1, 0.1, 0.15, 1);
  }
};

void WrappedParagraph(benchmark::State& state) {
  const bool layoutOnly = state.range(0) != 0;
  // Declared before the target so that it is destroyed after it: the target's context refers to
  // the scene's font face.
  TextScene scene;
  Target target(640, 800);
  scene.Prepare(target.context);
  state.SetLabel(layoutOnly ? "2000-character paragraph: layout alone vs cairo_show_glyphs"
                            : "2000-character paragraph: AlignedTextOut vs cairo_show_glyphs");
  CompareWithReference(
      state,
      [&](int) {
        if (layoutOnly) {
          YStringTextSource source(scene.text, &scene.font);
          YTextLayout layout;
          // NextGlyph uses the layout up, so each call begins a new one.
          YTextLayout::Begin(layout, scene.box, &source, 0);
          YGlyphPlacement placement;
          // The sum gives the loop a result that is used; otherwise the compiler could drop work
          // whose outcome nobody reads.
          std::int64_t sum = 0;
          while (layout.NextGlyph(placement)) sum += placement.GlyphX;
          benchmark::DoNotOptimize(sum);
          // Leaves only this call, before any drawing. The reference still draws the glyphs, so
          // the ratio here sets layout alone against cairo's drawing.
          return;
        }
        target.drawer.AlignedTextOut(&scene.font, scene.box, scene.text, 0, 0xFF1A1A26, kPaintAlphaBlend);
        benchmark::DoNotOptimize(target.bitmap.GetPixels());
      },
      [&](int) {
        cairo_show_glyphs(target.context, scene.glyphs.data(), static_cast<int>(scene.glyphs.size()));
        target.FinishCairo();
      },
      static_cast<double>(scene.glyphs.size()), 8);
  state.counters["glyphs"] = static_cast<double>(scene.glyphs.size());
}
BENCHMARK(WrappedParagraph)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
