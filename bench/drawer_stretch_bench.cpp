// The software drawer's stretched, turned and arc blits and the sliced skin. StretchBlt and
// RotatedBlt run against cairo's image surface with the bilinear filter doing the same resampling
// (SOURCE for Copy, OVER for AlphaBlend); StretchBltArc and PaintSlicedBitmap against plain
// StretchBlt calls painting the same pixels, which shows what the angle test and the layouts cost.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "bench/Comparison.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YBitmapLayout.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/YBitmap.h"

namespace {

// Random colours, alpha from 128 up, so that every pixel really mixes.
void FillWithNoise(YBitmap& bitmap, std::uint32_t seed) {
  std::mt19937 random(seed);
  const YBitmapWriter write(bitmap);
  std::uint32_t* pixels = write.Pixels();
  const std::int64_t count = std::int64_t{bitmap.GetWidth()} * bitmap.GetHeight();
  for (std::int64_t i = 0; i < count; ++i) pixels[i] = static_cast<std::uint32_t>(random()) | 0x80000000u;
}

// A source of noise, a grey target and the drawer that paints into it.
struct NoiseOnGrey {
  NoiseOnGrey(YSize sourceSize, std::uint32_t seed, YSize targetSize)
      : source(sourceSize), target(targetSize), drawer(nullptr, nullptr, &target) {
    FillWithNoise(source, seed);
    target.Fill(0xFF808080);
  }

  YBitmap source;
  YBitmap target;
  YDrawerToYBitmap drawer;
};

// The bitmap's straight-alpha pixels as a premultiplied cairo surface.
cairo_surface_t* CairoCopy(const YBitmap& bitmap) {
  const std::int32_t width = bitmap.GetWidth();
  const std::int32_t height = bitmap.GetHeight();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (std::int32_t y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + std::int64_t{y} * stride);
    for (std::int32_t x = 0; x < width; ++x) {
      const std::uint32_t p = bitmap.GetPixel(x, y);
      const std::uint32_t a = p >> 24;
      const auto scale = [a](std::uint32_t c) { return c * a / 255; };
      row[x] = a << 24 | scale(p >> 16 & 0xFF) << 16 | scale(p >> 8 & 0xFF) << 8 | scale(p & 0xFF);
    }
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

struct CairoTarget {
  cairo_surface_t* surface;
  cairo_t* context;
  cairo_pattern_t* pattern;
  CairoTarget(std::int32_t width, std::int32_t height, cairo_surface_t* source, cairo_operator_t op,
              const cairo_matrix_t& matrix)
      : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
        context(cairo_create(surface)),
        pattern(cairo_pattern_create_for_surface(source)) {
    cairo_set_source_rgba(context, 0.5, 0.5, 0.5, 1);
    cairo_paint(context);
    cairo_set_operator(context, op);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_set_source(context, pattern);
  }
  ~CairoTarget() {
    cairo_pattern_destroy(pattern);
    cairo_destroy(context);
    cairo_surface_destroy(surface);
  }
  void Paint() {
    cairo_paint(context);
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  }
};

// Argument 0: 256 -> 1024 or 1024 -> 200; argument 1: the paint mode.
void StretchBlt(benchmark::State& state) {
  const auto from = static_cast<std::int32_t>(state.range(0));
  const std::int32_t to = from == 256 ? 1024 : 200;
  const auto mode = static_cast<std::int32_t>(state.range(1));
  NoiseOnGrey scene(YSize{from, from}, 3, YSize{to, to});
  auto& [source, target, drawer] = scene;
  cairo_surface_t* cairoSource = CairoCopy(source);
  cairo_matrix_t matrix;
  // Corner pixel centres onto corner pixel centres, as the drawer maps them.
  const double scale = double(from - 1) / (to - 1);
  cairo_matrix_init_scale(&matrix, scale, scale);
  cairo_matrix_translate(&matrix, -0.5, -0.5);
  cairo_matrix_t shifted;
  cairo_matrix_init_translate(&shifted, 0.5, 0.5);
  cairo_matrix_multiply(&matrix, &matrix, &shifted);
  CairoTarget cairo(to, to, cairoSource, mode == kPaintCopy ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER, matrix);
  state.SetLabel(std::to_string(from) + "^2 -> " + std::to_string(to) + "^2 " +
                 (mode == kPaintCopy ? "Copy vs cairo SOURCE" : "AlphaBlend vs cairo OVER") + ", bilinear");
  CompareWithReference(
      state,
      [&](int) {
        drawer.StretchBlt(YRect{0, 0, to - 1, to - 1}, source, YRect{0, 0, from - 1, from - 1}, 255, mode);
        benchmark::DoNotOptimize(target.GetPixels());
      },
      [&](int) { cairo.Paint(); }, double(to) * to, 2);
  cairo_surface_destroy(cairoSource);
}
BENCHMARK(StretchBlt)
    ->Args({256, kPaintCopy})
    ->Args({256, kPaintAlphaBlend})
    ->Args({1024, kPaintCopy})
    ->Args({1024, kPaintAlphaBlend})
    ->Unit(benchmark::kMillisecond);

// A 256 x 256 image turned by 30 degrees about its centre into a rectangle of its size.
void RotatedBlt(benchmark::State& state) {
  constexpr std::int32_t kSide = 256;
  const float angle = static_cast<float>(M_PI / 6);
  NoiseOnGrey scene(YSize{kSide, kSide}, 5, YSize{kSide, kSide});
  auto& [source, target, drawer] = scene;
  cairo_surface_t* cairoSource = CairoCopy(source);
  // Destination to source: about the centre, turned the same way as the drawer turns.
  cairo_matrix_t matrix;
  cairo_matrix_init_translate(&matrix, kSide / 2.0, kSide / 2.0);
  cairo_matrix_rotate(&matrix, angle);
  cairo_matrix_translate(&matrix, -kSide / 2.0, -kSide / 2.0);
  CairoTarget cairo(kSide, kSide, cairoSource, CAIRO_OPERATOR_OVER, matrix);
  state.SetLabel("256^2 at 30 degrees, AlphaBlend vs cairo OVER, bilinear");
  CompareWithReference(
      state,
      [&](int) {
        drawer.RotatedBlt(YRect{0, 0, kSide - 1, kSide - 1}, source, YRect{0, 0, kSide - 1, kSide - 1}, angle, 255,
                          kPaintAlphaBlend);
        benchmark::DoNotOptimize(target.GetPixels());
      },
      [&](int) { cairo.Paint(); }, double(kSide) * kSide, 16);
  cairo_surface_destroy(cairoSource);
}
BENCHMARK(RotatedBlt)->Unit(benchmark::kMicrosecond);

// A 64 x 64 knob arc over half a turn against StretchBlt of the whole 64 x 64 square.
void StretchBltArc(benchmark::State& state) {
  NoiseOnGrey scene(YSize{64, 64}, 7, YSize{64, 64});
  auto& [ring, target, drawer] = scene;
  const YRect square{0, 0, 63, 63};
  state.SetLabel("64^2 over half a turn vs StretchBlt of the square, AlphaBlend");
  CompareWithReference(
      state,
      [&](int) {
        drawer.StretchBltArc(square, ring, square, 0.5, 0.5 + M_PI, 255, kPaintAlphaBlend);
        benchmark::DoNotOptimize(target.GetPixels());
      },
      [&](int) {
        drawer.StretchBlt(square, ring, square, 255, kPaintAlphaBlend);
        benchmark::DoNotOptimize(target.GetPixels());
      },
      1.0, 64);
}
BENCHMARK(StretchBltArc)->Unit(benchmark::kMicrosecond);

// A 300 x 60 frame from a 30 x 30 skin with 10-pixel corners (scaled by 1.5, the corners drawn
// stretched) against StretchBlt of the same nine pieces.
void PaintSlicedBitmap(benchmark::State& state) {
  NoiseOnGrey scene(YSize{30, 30}, 9, YSize{300, 60});
  auto& [skin, target, drawer] = scene;
  const YRect frame{0, 0, 299, 59};
  // The pieces PaintSlicedBitmap cuts at this scale: 15-pixel corners.
  const YRect pieces[][2] = {
      {YRect{15, 0, 284, 14}, YRect{10, 0, 19, 9}},     {YRect{15, 45, 284, 59}, YRect{10, 20, 19, 29}},
      {YRect{0, 0, 14, 14}, YRect{0, 0, 9, 9}},         {YRect{0, 45, 14, 59}, YRect{0, 20, 9, 29}},
      {YRect{285, 0, 299, 14}, YRect{20, 0, 29, 9}},    {YRect{285, 45, 299, 59}, YRect{20, 20, 29, 29}},
      {YRect{0, 15, 14, 44}, YRect{0, 10, 9, 19}},      {YRect{285, 15, 299, 44}, YRect{20, 10, 29, 19}},
      {YRect{15, 15, 284, 44}, YRect{10, 10, 19, 19}},
  };
  state.SetLabel("300x60 from a 30^2 skin (Stretch, HPattern, VPattern) vs StretchBlt of the nine pieces");
  CompareWithReference(
      state,
      [&](int) {
        drawer.PaintSlicedBitmap(frame, skin, YRect{0, 0, 29, 29}, YSize{10, 10}, kLayoutStretch, kLayoutVPattern,
                                 kLayoutHPattern, 255, kPaintAlphaBlend, 1.5);
        benchmark::DoNotOptimize(target.GetPixels());
      },
      [&](int) {
        for (const auto& piece : pieces) drawer.StretchBlt(piece[0], skin, piece[1], 255, kPaintAlphaBlend);
        benchmark::DoNotOptimize(target.GetPixels());
      },
      1.0, 16);
}
BENCHMARK(PaintSlicedBitmap)->Unit(benchmark::kMicrosecond);

}  // namespace
