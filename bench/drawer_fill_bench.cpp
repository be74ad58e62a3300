// The software drawer's FillRectangle and Rectangle against cairo's image surface doing the same
// fill or one-pixel outline: a whole 1920 x 1080 target, and 2,000 random 40 x 20 rectangles.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <random>
#include <vector>

#include "bench/CairoAndBitmap.h"
#include "bench/Comparison.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/YBitmap.h"

namespace {

constexpr std::int32_t kWidth = 1920;
constexpr std::int32_t kHeight = 1080;
constexpr int kSmallCount = 2000;

// One colour and mode given to both sides: the drawer takes color and mode with every call, while
// cairo gets color and cairoOperator once, as state of its context.
struct Case {
  std::int32_t mode;
  std::uint32_t color;  // 0xAARRGGBB
  cairo_operator_t cairoOperator;
  const char* label;
};

// Rows are picked by index from the benchmark arguments: Fill runs 0 to 4, Outlines only 0 and 2.
// Inserting or reordering rows changes what those numbers select, so adjust the registrations with
// the table.
const Case kCases[] = {
    {kPaintCopy, 0xFF3080E0, CAIRO_OPERATOR_SOURCE, "Copy vs cairo SOURCE"},
    {kPaintAlphaBlend, 0xFF3080E0, CAIRO_OPERATOR_OVER, "AlphaBlend A 255 vs cairo OVER"},
    {kPaintAlphaBlend, 0x803080E0, CAIRO_OPERATOR_OVER, "AlphaBlend A 128 vs cairo OVER"},
    {kPaintAdd, 0xFF302010, CAIRO_OPERATOR_ADD, "Add vs cairo ADD"},
    {kPaintColor, 0xFF3080E0, CAIRO_OPERATOR_HSL_COLOR, "Color vs cairo HSL_COLOR"},
};

std::vector<YRect> SmallRectangles() {
  // The fixed seed yields the same rectangles on every call, so Fill and Outlines work on
  // identical positions and runs stay comparable.
  std::mt19937 random(7);
  std::vector<YRect> rects;
  for (int i = 0; i < kSmallCount; ++i) {
    // left is at most 1879 and top at most 1059, so the furthest corner is 1918, 1078 and no
    // rectangle needs clipping.
    const std::int32_t left = static_cast<std::int32_t>(random() % (kWidth - 40));
    const std::int32_t top = static_cast<std::int32_t>(random() % (kHeight - 20));
    // Both corners are inclusive: left + 39 gives 40 columns, top + 19 gives 20 rows, the 800
    // pixels Fill counts per rectangle.
    rects.push_back(YRect{left, top, left + 39, top + 19});
  }
  return rects;
}

struct Targets : CairoAndBitmap {
  Targets() : CairoAndBitmap(kWidth, kHeight) { cairo_set_antialias(context, CAIRO_ANTIALIAS_NONE); }
  void SetCairoCase(const Case& c) {
    cairo_set_operator(context, c.cairoOperator);
    SetCairoColor(c.color);
  }
};

void Fill(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  const bool small = state.range(1) != 0;
  const std::vector<YRect> rects = small ? SmallRectangles() : std::vector<YRect>{YRect{0, 0, kWidth - 1, kHeight - 1}};
  Targets targets;
  targets.SetCairoCase(c);
  state.SetLabel(std::string(c.label) + (small ? ", 2000 x 40x20" : ", 1920x1080"));
  // Painted pixels per pass, with overlaps counted each time: 2000 * 800 = 1,600,000 for the small
  // ones, 2,073,600 for the whole target.
  const double pixels = small ? kSmallCount * 800.0 : double{kWidth} * kHeight;
  CompareWithReference(
      state,
      [&](int) {
        for (const YRect& rect : rects) targets.drawer.FillRectangle(rect, c.color, c.mode);
        benchmark::DoNotOptimize(targets.bitmap.GetPixels());
      },
      [&](int) {
        for (const YRect& rect : rects) {
          // cairo wants a size, not an inclusive corner, hence the + 1: left 100 and right 139
          // become width 40.
          cairo_rectangle(targets.context, rect.left, rect.top, rect.right - rect.left + 1, rect.bottom - rect.top + 1);
          // Filling also clears the path, so each rectangle is composited on its own and overlaps
          // blend repeatedly, as with the separate drawer calls.
          cairo_fill(targets.context);
        }
        // Completes any pending cairo drawing within the measured work, before the pixel pointer
        // is taken.
        cairo_surface_flush(targets.surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(targets.surface));
      },
      pixels, 1);
}
BENCHMARK(Fill)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})->Unit(benchmark::kMillisecond);

// One-pixel outlines: cairo strokes a width-1 rectangle on the pixel centres without anti-aliasing.
void Outlines(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  const std::vector<YRect> rects = SmallRectangles();
  Targets targets;
  targets.SetCairoCase(c);
  cairo_set_line_width(targets.context, 1);
  state.SetLabel(std::string(c.label) + ", 2000 outlines 40x20");
  CompareWithReference(
      state,
      [&](int) {
        for (const YRect& rect : rects) targets.drawer.Rectangle(rect, c.color, c.mode);
        benchmark::DoNotOptimize(targets.bitmap.GetPixels());
      },
      [&](int) {
        for (const YRect& rect : rects) {
          // A width-1 stroke reaches half a pixel to each side of its path, so the half offset
          // makes it cover whole pixels. The size has no + 1 here: from left + 0.5 to left + 39.5
          // the stroke spans left to left + 40, again 40 columns.
          cairo_rectangle(targets.context, rect.left + 0.5, rect.top + 0.5, rect.right - rect.left,
                          rect.bottom - rect.top);
          cairo_stroke(targets.context);
        }
        cairo_surface_flush(targets.surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(targets.surface));
      },
      kSmallCount, 1);
}
// Row 0 is the opaque Copy, row 2 the blend with alpha 128.
BENCHMARK(Outlines)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
