// The software drawer's lines and polygon fills against cairo's image surface doing the same work:
// 10,000 random segments of mean length 100 as anti-aliased (LineToF) and integer (Line) lines
// against a one-pixel anti-aliased stroke; a 50-corner star over 500 x 500, 10,000 triangles of
// about 20 square pixels and a 1024-point graph over 1024 x 300 against cairo's winding fill
// without anti-aliasing.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "bench/CairoAndBitmap.h"
#include "bench/Comparison.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/YBitmap.h"
#include "tests/gui/drawing/drawer/FixedColorSource.h"

namespace {

using Targets = CairoAndBitmap;

struct Segment {
  YPointF from, to;
};

// Random directions, lengths uniform in 20..180 (mean 100), inside 1024 x 1024.
std::vector<Segment> RandomSegments() {
  // The fixed seed keeps the segments identical across all four Lines runs, so their times can be
  // compared.
  std::mt19937 random(17);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<Segment> segments;
  // Counts accepted segments, not attempts, since the bounds test below discards some.
  while (segments.size() < 10000) {
    const YPointF from{unit(random) * 1023, unit(random) * 1023};
    const double angle = unit(random) * 6.283185307179586;
    const double length = 20 + unit(random) * 160;
    const YPointF to{from.x + std::cos(angle) * length, from.y + std::sin(angle) * length};
    // A segment that leaves the area is dropped whole and redrawn with a new start, angle and
    // length. Clipping it instead would create pieces shorter than 20.
    if (to.x < 0 || to.y < 0 || to.x > 1023 || to.y > 1023) continue;
    segments.push_back({from, to});
  }
  return segments;
}

void Lines(benchmark::State& state) {
  // The first argument picks the drawer's method, 0 for LineToF and 1 for Line; the second picks
  // the alpha. The cairo side strokes the same way for both methods.
  const bool antiAliased = state.range(0) == 0;
  const std::uint32_t color = state.range(1) == 0 ? 0xFF3080E0 : 0x803080E0;
  const std::vector<Segment> segments = RandomSegments();
  Targets targets(1024, 1024);
  targets.SetCairoColor(color);
  cairo_set_line_width(targets.context, 1);
  const YPen pen{color, 1, kPaintAlphaBlend};
  state.SetLabel(std::string(antiAliased ? "LineToF" : "Line") + (color >> 24 == 255 ? ", alpha 255" : ", alpha 128") +
                 " vs cairo stroke width 1, 10000 segments");
  CompareWithReference(
      state,
      [&](int) {
        for (const Segment& s : segments) {
          if (antiAliased) {
            targets.drawer.LineToF(s.from, s.to, pen);
          } else {
            // The casts cut off the fraction, which rounds down because no coordinate is negative:
            // 12.9 becomes 12. The cairo side keeps the fractions in either case.
            targets.drawer.Line(YPoint{static_cast<std::int32_t>(s.from.x), static_cast<std::int32_t>(s.from.y)},
                                YPoint{static_cast<std::int32_t>(s.to.x), static_cast<std::int32_t>(s.to.y)}, pen);
          }
        }
        benchmark::DoNotOptimize(targets.bitmap.GetPixels());
      },
      [&](int) {
        // cairo's pixel centres lie at half positions.
        for (const Segment& s : segments) {
          cairo_move_to(targets.context, s.from.x + 0.5, s.from.y + 0.5);
          cairo_line_to(targets.context, s.to.x + 0.5, s.to.y + 0.5);
          // Stroking per segment clears the path, so crossing segments blend over each other. One
          // stroke over all 10,000 would cover each crossing just once.
          cairo_stroke(targets.context);
        }
        targets.FinishCairo();
      },
      static_cast<double>(segments.size()), 1);
}
BENCHMARK(Lines)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// Needs an empty path on entry: the first cairo_line_to then acts as a move, whereas with a
// current point it would join this outline to the previous one. The callers ensure this by calling
// cairo_fill after each path, which clears it.
void CairoPath(cairo_t* context, const std::vector<YPoint>& outline) {
  for (const YPoint& p : outline) cairo_line_to(context, p.x + 0.5, p.y + 0.5);
  cairo_close_path(context);
}

// Sets context state that persists, so one call before the measurement serves all passes. Without
// anti-aliasing cairo fills whole pixels only.
void PrepareCairoFill(Targets& targets, std::uint32_t color) {
  targets.SetCairoColor(color);
  cairo_set_antialias(targets.context, CAIRO_ANTIALIAS_NONE);
  cairo_set_fill_rule(targets.context, CAIRO_FILL_RULE_WINDING);
}

// A concave star of 50 corners whose points reach the edges of 500 x 500.
void Star(benchmark::State& state) {
  const std::uint32_t color = state.range(0) == 0 ? 0xFF3080E0 : 0x803080E0;
  std::vector<YPoint> star;
  for (int i = 0; i < 50; ++i) {
    const double angle = i * 6.283185307179586 / 50;
    // Even corners are the 25 tips, odd ones the notches between them. Corner 0 lands at 250 +
    // 249.5 = 499.5, cut to (499, 250); corner 1, at 7.2 degrees and radius 110, becomes (359,
    // 263).
    const double radius = i % 2 == 0 ? 249.5 : 110;
    star.push_back(YPoint{static_cast<std::int32_t>(250 + radius * std::cos(angle)),
                          static_cast<std::int32_t>(250 + radius * std::sin(angle))});
  }
  Targets targets(500, 500);
  PrepareCairoFill(targets, color);
  state.SetLabel(std::string("50-corner star 500x500, AlphaBlend") + (color >> 24 == 255 ? " 255" : " 128") +
                 " vs cairo fill");
  CompareWithReference(
      state,
      [&](int) {
        targets.drawer.FillPolygon(std::span<const YPoint>(star), color, kPaintAlphaBlend, YPoint{});
        benchmark::DoNotOptimize(targets.bitmap.GetPixels());
      },
      [&](int) {
        CairoPath(targets.context, star);
        cairo_fill(targets.context);
        targets.FinishCairo();
      },
      1, 16);
}
BENCHMARK(Star)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Right-angled triangles with legs of 6 or 7 pixels in random turns, over 1024 x 1024.
void Triangles(benchmark::State& state) {
  std::mt19937 random(23);
  struct Triangle {
    YPoint a, b, c;
  };
  std::vector<Triangle> triangles;
  for (int i = 0; i < 10000; ++i) {
    // x and y lie in 10..1009, so with legs of up to 7 pixels each corner stays within 3..1016,
    // inside the target.
    const std::int32_t x = static_cast<std::int32_t>(random() % 1000) + 10;
    const std::int32_t y = static_cast<std::int32_t>(random() % 1000) + 10;
    // The signs choose one of four turns, and with them the direction in which the corners run.
    // The winding rule fills both directions alike. The area is always 6 * 7 / 2 = 21 square
    // pixels.
    const std::int32_t sx = random() % 2 ? 6 : -6, sy = random() % 2 ? 7 : -7;
    triangles.push_back({YPoint{x, y}, YPoint{x + sx, y}, YPoint{x, y + sy}});
  }
  const std::uint32_t color = 0xFF3080E0;
  Targets targets(1024, 1024);
  PrepareCairoFill(targets, color);
  state.SetLabel("10000 triangles of 21 px2, AlphaBlend 255 vs cairo fill");
  CompareWithReference(
      state,
      [&](int) {
        for (const Triangle& t : triangles) targets.drawer.FillTriangle(t.a, t.b, t.c, color, kPaintAlphaBlend);
        benchmark::DoNotOptimize(targets.bitmap.GetPixels());
      },
      [&](int) {
        for (const Triangle& t : triangles) {
          CairoPath(targets.context, {t.a, t.b, t.c});
          // Each triangle gets its own fill, matching one FillTriangle call each and leaving the
          // path empty for the next CairoPath.
          cairo_fill(targets.context);
        }
        targets.FinishCairo();
      },
      static_cast<double>(triangles.size()), 1);
}
BENCHMARK(Triangles)->Unit(benchmark::kMillisecond);

// The area under a response-like curve of 1024 points down to the bottom of 1024 x 300, as an
// analyzer draws it; cairo fills the same outline in whole pixels.
void Graph(benchmark::State& state) {
  const std::uint32_t color = 0x8040E0A0;
  YAlignedArray<YPointF, 32> curve;
  std::vector<YPoint> outline;
  for (int i = 0; i < 1024; ++i) {
    // The two waves add up to at most 130, so y stays within 20..280 and the curve never leaves
    // the 300 rows.
    const double y = 150 + 90 * std::sin(i * 0.013) + 40 * std::sin(i * 0.11 + 1);
    // The drawer receives the fractional height, cairo the truncated one: at i = 0, y is about
    // 183.66 and the outline gets 183.
    curve.Append(YPointF{static_cast<double>(i), y});
    outline.push_back(YPoint{i, static_cast<std::int32_t>(y)});
  }
  // Closes the area along the bottom row, right corner first because the curve ends at x = 1023.
  // Swapping the two corners would make the outline cross itself. CairoPath adds the last edge,
  // from (0, 299) up to the first curve point.
  outline.push_back(YPoint{1023, 299});
  outline.push_back(YPoint{0, 299});
  Targets targets(1024, 300);
  PrepareCairoFill(targets, color);
  const FixedColorSource colors(color);
  state.SetLabel("1024-point graph over 1024x300, AlphaBlend 128 vs cairo fill");
  CompareWithReference(
      state,
      [&](int) {
        // 299 is the base row of the area, the same row on which the two extra outline points lie
        // for cairo.
        targets.drawer.PaintHorizontalGraph(curve, 299, colors, kPaintAlphaBlend, YPoint{});
        benchmark::DoNotOptimize(targets.bitmap.GetPixels());
      },
      [&](int) {
        CairoPath(targets.context, outline);
        cairo_fill(targets.context);
        targets.FinishCairo();
      },
      1, 16);
}
BENCHMARK(Graph)->Unit(benchmark::kMillisecond);

}  // namespace
