// The software drawer's round shapes, gradients and frame shapes against cairo's image surface
// doing the same work: anti-aliased discs and circle outlines, a rounded rectangle fill, a
// full-screen linear gradient in both directions, and a control's round frame.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench/CairoAndBitmap.h"
#include "bench/Comparison.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/drawer/YFrameShape.h"
#include "gui/drawing/images/YBitmap.h"

namespace {

constexpr std::int32_t kWidth = 1920;
constexpr std::int32_t kHeight = 1080;
constexpr std::uint32_t kColor = 0xFF3080E0;

struct Targets : CairoAndBitmap {
  Targets() : CairoAndBitmap(kWidth, kHeight) { SetCairoColor(kColor); }
};

// Centres far enough from the edges for the whole shape to show.
std::vector<YPoint> Centres(std::int32_t margin, int count) {
  std::mt19937 random(3);
  std::vector<YPoint> centres;
  for (int i = 0; i < count; ++i) {
    centres.push_back(YPoint{margin + static_cast<std::int32_t>(random() % (kWidth - 2 * margin)),
                             margin + static_cast<std::int32_t>(random() % (kHeight - 2 * margin))});
  }
  return centres;
}

int CountFor(std::int32_t radius) { return radius <= 4 ? 2000 : radius <= 20 ? 400 : 8; }

// AlphaBlend discs against cairo's arc fill (OVER, default anti-aliasing); ratio per disc.
void FillCircles(benchmark::State& state) {
  const auto radius = static_cast<std::int32_t>(state.range(0));
  const std::vector<YPoint> centres = Centres(radius + 2, CountFor(radius));
  Targets targets;
  state.SetLabel("FillCircle r " + std::to_string(radius) + " vs cairo_arc + cairo_fill");
  CompareWithReference(
      state,
      [&](int) {
        for (const YPoint& c : centres) targets.drawer.FillCircle(c, radius, kColor, kPaintAlphaBlend);
        targets.Finish();
      },
      [&](int) {
        for (const YPoint& c : centres) {
          cairo_arc(targets.context, c.x + 0.5, c.y + 0.5, radius + 0.5, 0, 2 * M_PI);
          cairo_fill(targets.context);
        }
        targets.Finish();
      },
      static_cast<double>(centres.size()), 1);
}
BENCHMARK(FillCircles)->Arg(4)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

// One-pixel outlines against cairo stroking the same circle with a line width of 1.
void Circles(benchmark::State& state) {
  const std::int32_t radius = 20;
  const std::vector<YPoint> centres = Centres(radius + 2, CountFor(radius));
  Targets targets;
  cairo_set_line_width(targets.context, 1);
  state.SetLabel("Circle r 20 vs cairo 1-pixel arc stroke");
  CompareWithReference(
      state,
      [&](int) {
        for (const YPoint& c : centres) targets.drawer.Circle(c, radius, kColor, kPaintAlphaBlend);
        targets.Finish();
      },
      [&](int) {
        for (const YPoint& c : centres) {
          cairo_new_sub_path(targets.context);
          cairo_arc(targets.context, c.x + 0.5, c.y + 0.5, radius, 0, 2 * M_PI);
          cairo_stroke(targets.context);
        }
        targets.Finish();
      },
      static_cast<double>(centres.size()), 1);
}
BENCHMARK(Circles)->Unit(benchmark::kMicrosecond);

void RoundedRectanglePath(cairo_t* context, double left, double top, double width, double height, double r) {
  cairo_new_sub_path(context);
  cairo_arc(context, left + width - r, top + r, r, -M_PI / 2, 0);
  cairo_arc(context, left + width - r, top + height - r, r, 0, M_PI / 2);
  cairo_arc(context, left + r, top + height - r, r, M_PI / 2, M_PI);
  cairo_arc(context, left + r, top + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(context);
}

// 200 x 40 with radius 8 against cairo filling the rounded path.
void FillRoundRectangles(benchmark::State& state) {
  const std::vector<YPoint> corners = Centres(0, 200);
  Targets targets;
  state.SetLabel("FillRoundRectangle 200x40 r 8 vs cairo rounded path fill");
  CompareWithReference(
      state,
      [&](int) {
        for (const YPoint& p : corners) {
          targets.drawer.FillRoundRectangle(YRect{p.x % 1700, p.y % 1000, p.x % 1700 + 199, p.y % 1000 + 39}, 8,
                                            kColor, kPaintAlphaBlend);
        }
        targets.Finish();
      },
      [&](int) {
        for (const YPoint& p : corners) {
          RoundedRectanglePath(targets.context, p.x % 1700, p.y % 1000, 200, 40, 8.5);
          cairo_fill(targets.context);
        }
        targets.Finish();
      },
      static_cast<double>(corners.size()), 1);
}
BENCHMARK(FillRoundRectangles)->Unit(benchmark::kMicrosecond);

// The whole target in a two-colour gradient, by columns (1) or rows (0), written as it is (Copy)
// against cairo's linear gradient with the SOURCE operator; ratio per pixel.
void Gradients(benchmark::State& state) {
  const bool columns = state.range(0) == 1;
  Targets targets;
  cairo_pattern_t* pattern = columns ? cairo_pattern_create_linear(0.5, 0, kWidth - 0.5, 0)
                                     : cairo_pattern_create_linear(0, 0.5, 0, kHeight - 0.5);
  cairo_pattern_add_color_stop_rgba(pattern, 0, 0.1, 0.2, 0.9, 1);
  cairo_pattern_add_color_stop_rgba(pattern, 1, 0.9, 0.7, 0.1, 1);
  cairo_set_operator(targets.context, CAIRO_OPERATOR_SOURCE);
  cairo_set_source(targets.context, pattern);
  state.SetLabel(std::string("FillRectangleGradient 1920x1080 ") + (columns ? "columns" : "rows") +
                 " vs cairo linear gradient SOURCE");
  CompareWithReference(
      state,
      [&](int) {
        targets.drawer.FillRectangleGradient(YRect{0, 0, kWidth - 1, kHeight - 1}, 0xFF1A33E6, 0xFFE6B31A,
                                             columns ? 1 : 0, kPaintCopy);
        targets.Finish();
      },
      [&](int) {
        cairo_rectangle(targets.context, 0, 0, kWidth, kHeight);
        cairo_fill(targets.context);
        targets.Finish();
      },
      double{kWidth} * kHeight, 1);
  cairo_pattern_destroy(pattern);
}
BENCHMARK(Gradients)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A control's 120 x 30 "Round" frame (fill and outline, corner size 6) in calls per second,
// against cairo filling and stroking the same rounded path.
void RoundFrames(benchmark::State& state) {
  const std::vector<YPoint> corners = Centres(0, 200);
  Targets targets;
  cairo_set_line_width(targets.context, 1);
  YFrameShape shape;
  shape.borderColor = 0xFF202080;
  shape.fillColor = 0xFFE0E0A0;
  shape.secondFillColor = shape.fillColor;
  shape.borderWidth = 1;
  shape.cornerSize = 6;
  shape.cornerType = kCornerRound;
  state.SetLabel("PaintShape Round 120x30 vs cairo fill + stroke");
  CompareWithReference(
      state,
      [&](int) {
        for (const YPoint& p : corners) {
          shape.rect = YRect{p.x % 1780, p.y % 1040, p.x % 1780 + 119, p.y % 1040 + 29};
          targets.drawer.PaintShape(shape);
        }
        targets.Finish();
      },
      [&](int) {
        for (const YPoint& p : corners) {
          RoundedRectanglePath(targets.context, p.x % 1780 + 0.5, p.y % 1040 + 0.5, 119, 29, 6);
          targets.SetCairoColor(shape.fillColor);
          cairo_fill_preserve(targets.context);
          targets.SetCairoColor(shape.borderColor);
          cairo_stroke(targets.context);
        }
        targets.Finish();
      },
      static_cast<double>(corners.size()), 1);
  state.counters["calls_per_s"] =
      benchmark::Counter(1e9 / state.counters["ours_ns"].value, benchmark::Counter::kDefaults);
}
BENCHMARK(RoundFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
