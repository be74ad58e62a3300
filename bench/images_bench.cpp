// The bitmap operations of the GUI against fair references in the same run: rectangle fills and
// copies against std::fill_n and memcpy of the same rows, stretched copies against cairo's image
// surfaces with their bilinear and good filters and the bicubic one also against pixman's
// four-tap cubic convolution, halving and the hue shift against plain loops.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pixman.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "bench/Comparison.h"
#include "foundation/graphics/YColor.h"
#include "gui/drawing/images/YBitmap.h"

namespace {

void FillWithNoise(YBitmap& bitmap, bool opaque) {
  // The fixed seed gives the same pixels in each run, so timings of different runs are over the
  // same data.
  std::mt19937 random(3);
  const YBitmapWriter write(bitmap);
  std::uint32_t* pixels = write.Pixels();
  const std::int64_t count = std::int64_t{bitmap.GetWidth()} * bitmap.GetHeight();
  // Without the OR the alpha byte is random too, which gives translucent pixels.
  for (std::int64_t i = 0; i < count; ++i) pixels[i] = opaque ? (random() | 0xFF000000u) : random();
}

constexpr YSize kScreen{1920, 1080};

void FillRect1080p(benchmark::State& state) {
  YBitmap bitmap(kScreen);
  std::vector<std::uint32_t> reference(static_cast<std::size_t>(kScreen.width) * kScreen.height);
  state.SetLabel("YBitmap::FillRect vs std::fill_n per row");
  CompareWithReference(
      state,
      [&](int i) {
        // The right and bottom edges of the rectangle are inclusive, hence 1919 and 1079 for the
        // whole screen.
        YRect rect{0, 0, kScreen.width - 1, kScreen.height - 1};
        // The colour changes with the pass number, and the reference uses the same one.
        bitmap.FillRect(rect, 0xFF000000u | static_cast<std::uint32_t>(i));
        benchmark::DoNotOptimize(bitmap.GetPixels());
      },
      [&](int i) {
        for (std::int32_t y = 0; y < kScreen.height; ++y) {
          std::fill_n(reference.data() + std::size_t(y) * kScreen.width, kScreen.width, 0xFF000000u | std::uint32_t(i));
        }
        benchmark::DoNotOptimize(reference.data());
      },
      1.0, 8);
}
BENCHMARK(FillRect1080p)->Unit(benchmark::kMicrosecond);

void CopyRect1080p(benchmark::State& state) {
  YBitmap source(kScreen);
  FillWithNoise(source, false);
  YBitmap target(kScreen);
  std::vector<std::uint32_t> reference(static_cast<std::size_t>(kScreen.width) * kScreen.height);
  state.SetLabel("YBitmap::CopyRect vs memcpy per row");
  CompareWithReference(
      state,
      [&](int) {
        YRect rect{0, 0, kScreen.width - 1, kScreen.height - 1};
        target.CopyRect(rect, source, 0, 0);
        benchmark::DoNotOptimize(target.GetPixels());
      },
      [&](int) {
        for (std::int32_t y = 0; y < kScreen.height; ++y) {
          // Both pointers step by the width in pixels, as the rows follow each other without
          // padding.
          std::memcpy(reference.data() + std::size_t(y) * kScreen.width, source.GetPixels() + std::size_t(y) * kScreen.width,
                      std::size_t(kScreen.width) * 4);
        }
        benchmark::DoNotOptimize(reference.data());
      },
      1.0, 8);
}
BENCHMARK(CopyRect1080p)->Unit(benchmark::kMicrosecond);

// A stretch of an opaque 1024 x 1024 image to the size of the argument, ours with quality 1 or 2,
// cairo's with CAIRO_FILTER_BILINEAR or CAIRO_FILTER_GOOD, both replacing the target's pixels.
void Stretch(benchmark::State& state, std::int32_t quality) {
  constexpr std::int32_t kSide = 1024;
  // 1536 enlarges by 1.5, 512 halves, and 200 reduces by 5.12.
  const auto side = static_cast<std::int32_t>(state.range(0));
  YBitmap source(YSize{kSide, kSide});
  // Opaque pixels matter here: cairo's ARGB32 is premultiplied, and at alpha 255 premultiplied and
  // plain colours are the same words, so the rows can be copied as they are.
  FillWithNoise(source, true);
  YBitmap target(YSize{side, side});

  cairo_surface_t* cairoSource = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
  // cairo asks for a flush before its pixels are touched directly and for mark_dirty afterwards,
  // or it may go on using what it knew of the old contents.
  cairo_surface_flush(cairoSource);
  for (std::int32_t y = 0; y < kSide; ++y) {
    // cairo's stride is in bytes and is added to a byte pointer, whereas the bitmap's row offset
    // is in 32-bit pixels.
    std::memcpy(cairo_image_surface_get_data(cairoSource) + std::int64_t{y} * cairo_image_surface_get_stride(cairoSource),
                source.GetPixels() + std::int64_t{y} * kSide, std::size_t(kSide) * 4);
  }
  cairo_surface_mark_dirty(cairoSource);
  cairo_surface_t* cairoTarget = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
  cairo_t* context = cairo_create(cairoTarget);
  cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(cairoSource);
  cairo_pattern_set_filter(pattern, quality == 1 ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_GOOD);
  cairo_matrix_t matrix;
  // A pattern's matrix maps target coordinates to source coordinates, so the scale is source over
  // target: 2.0 for a side of 512, where target x = 100 reads around source x = 200. The inverse
  // would enlarge where a reduction is meant.
  cairo_matrix_init_scale(&matrix, double(kSide) / side, double(kSide) / side);
  cairo_pattern_set_matrix(pattern, &matrix);
  cairo_set_source(context, pattern);

  state.SetLabel(quality == 1 ? "StretchCopy bilinear vs cairo CAIRO_FILTER_BILINEAR"
                              : "StretchCopy bicubic vs cairo CAIRO_FILTER_GOOD");
  CompareWithReference(
      state,
      [&](int) {
        YRect rect{0, 0, side - 1, side - 1};
        target.StretchCopy(rect, source, 0, 0, kSide - 1, kSide - 1, 0xFF000000, quality);
        benchmark::DoNotOptimize(target.GetPixels());
      },
      [&](int) {
        cairo_paint(context);
        // The flush completes any drawing still pending, so that it falls within the measured
        // pass.
        cairo_surface_flush(cairoTarget);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(cairoTarget));
      },
      1.0, 1);
  // cairo counts references: the context holds the pattern and the pattern its surface, so each
  // call here just gives up this function's own reference.
  cairo_pattern_destroy(pattern);
  cairo_destroy(context);
  cairo_surface_destroy(cairoTarget);
  cairo_surface_destroy(cairoSource);
}

void StretchBilinear(benchmark::State& state) { Stretch(state, 1); }
void StretchBicubic(benchmark::State& state) { Stretch(state, 2); }
BENCHMARK(StretchBilinear)->Arg(1536)->Arg(512)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(StretchBicubic)->Arg(1536)->Arg(512)->Unit(benchmark::kMillisecond);

// The same bicubic stretch against the same work in pixman: CAIRO_FILTER_GOOD gives the bilinear
// filter's pixels at both scales (two taps an axis), while a cubic reads four; pixman's separable
// convolution with a cubic kernel and no widening reads the same four by four pixels.
void StretchBicubicFourTaps(benchmark::State& state) {
  constexpr std::int32_t kSide = 1024;
  const auto side = static_cast<std::int32_t>(state.range(0));
  YBitmap source(YSize{kSide, kSide});
  FillWithNoise(source, true);
  YBitmap target(YSize{side, side});
  std::vector<std::uint32_t> pixmanTarget(std::size_t(side) * side);
  // pixman works directly on the bitmap's pixels without copying them, so the source has to
  // outlive this image. The const_cast is there for the signature; as the source of the composite
  // the image is only read.
  pixman_image_t* pixmanSource = pixman_image_create_bits(
      PIXMAN_a8r8g8b8, kSide, kSide, const_cast<std::uint32_t*>(source.GetPixels()), kSide * 4);
  pixman_image_t* pixmanDestination =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, side, side, pixmanTarget.data(), side * 4);
  // pixman's fixed-point numbers have 16 fraction bits: a side of 512 gives 2.0, or 131072, and
  // 1536 gives 0.6667, cut to 43690. As with cairo, the transform leads from target to source.
  const pixman_fixed_t scale = pixman_double_to_fixed(double(kSide) / side);
  pixman_transform_t transform;
  pixman_transform_init_scale(&transform, scale, scale);
  pixman_image_set_transform(pixmanSource, &transform);
  // Taps that fall outside the source repeat its edge pixels; without this they would read
  // transparent black and darken the border.
  pixman_image_set_repeat(pixmanSource, PIXMAN_REPEAT_PAD);
  int valueCount = 0;
  // The impulse as sampling kernel has no width, so the filter stays at the cubic's four taps an
  // axis even when reducing. The two last arguments are bits of subpixel position, 16 phases an
  // axis.
  pixman_fixed_t* filter = pixman_filter_create_separable_convolution(
      &valueCount, scale, scale, PIXMAN_KERNEL_CUBIC, PIXMAN_KERNEL_CUBIC, PIXMAN_KERNEL_IMPULSE,
      PIXMAN_KERNEL_IMPULSE, 4, 4);
  // pixman copies the filter values, so the array remains this function's to free.
  pixman_image_set_filter(pixmanSource, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, filter, valueCount);
  state.SetLabel("StretchCopy bicubic vs pixman separable convolution, cubic 4 x 4 taps");
  CompareWithReference(
      state,
      [&](int) {
        YRect rect{0, 0, side - 1, side - 1};
        target.StretchCopy(rect, source, 0, 0, kSide - 1, kSide - 1, 0xFF000000, 2);
        benchmark::DoNotOptimize(target.GetPixels());
      },
      [&](int) {
        pixman_image_composite32(PIXMAN_OP_SRC, pixmanSource, nullptr, pixmanDestination, 0, 0, 0, 0, 0, 0, side, side);
        benchmark::DoNotOptimize(pixmanTarget.data());
      },
      1.0, 1);
  std::free(filter);
  // Dropping the images does not free the pixels, which belong to the bitmap and the vector.
  pixman_image_unref(pixmanDestination);
  pixman_image_unref(pixmanSource);
}
BENCHMARK(StretchBicubicFourTaps)->Arg(1536)->Arg(512)->Unit(benchmark::kMillisecond);

// The plain loop: every 2 x 2 block averaged by the same rules, channel by channel.
void HalveReference(const std::uint32_t* in, std::int32_t width, std::int32_t height, std::uint32_t* out) {
  // The halved bounds leave out the last row or column of an odd size.
  for (std::int32_t j = 0; j < height / 2; ++j) {
    for (std::int32_t i = 0; i < width / 2; ++i) {
      const std::uint32_t* block[4] = {&in[(2 * j) * width + 2 * i], &in[(2 * j) * width + 2 * i + 1],
                                       &in[(2 * j + 1) * width + 2 * i], &in[(2 * j + 1) * width + 2 * i + 1]};
      std::uint32_t alpha = 0;
      // The sum runs from 0 to 1020, and 1020 = 4 * 255 occurs just when all four pixels are
      // opaque.
      for (const std::uint32_t* p : block) alpha += *p >> 24;
      std::uint32_t result = (alpha >> 2) << 24;
      for (int c = 0; c < 3; ++c) {
        std::uint32_t sum = 0;
        // Colours are weighted by their alpha unless the block is opaque, so that transparent
        // pixels do not bleed in. The largest sum, 4 * 255 * 255 = 260100, fits easily.
        for (const std::uint32_t* p : block) sum += ((*p >> (8 * c)) & 0xFF) * (alpha == 1020 ? 1 : *p >> 24);
        // Three cases: an opaque block takes the plain mean rounded down, so 10, 20, 30 and 41
        // give 25. A mixed one divides by the alpha sum: values 100 and 50 at alpha 255 beside two
        // transparent pixels give 38250 / 510 = 75, with a result alpha of 127. A wholly
        // transparent block takes the top left pixel's colour, which also avoids dividing by zero.
        const std::uint32_t value = alpha == 1020 ? sum >> 2 : alpha != 0 ? sum / alpha : (*block[0] >> (8 * c)) & 0xFF;
        result |= value << (8 * c);
      }
      out[j * (width / 2) + i] = result;
    }
  }
}

void Halve2048(benchmark::State& state) {
  constexpr std::int32_t kSide = 2048;
  YBitmap source(YSize{kSide, kSide});
  // The benchmark's argument selects the data: 1 for the opaque path, 0 for random alpha.
  FillWithNoise(source, state.range(0) != 0);
  YBitmap target;
  std::vector<std::uint32_t> reference(std::size_t(kSide / 2) * (kSide / 2));
  state.SetLabel(state.range(0) != 0 ? "Halve opaque vs a plain loop" : "Halve translucent vs a plain loop");
  CompareWithReference(
      state,
      [&](int) {
        target.Halve(source);
        benchmark::DoNotOptimize(target.GetPixels());
      },
      [&](int) {
        HalveReference(source.GetPixels(), kSide, kSide, reference.data());
        benchmark::DoNotOptimize(reference.data());
      },
      1.0, 1);
}
BENCHMARK(Halve2048)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void AdjustHSV1024(benchmark::State& state) {
  constexpr std::int32_t kSide = 1024;
  YBitmap bitmap(YSize{kSide, kSide});
  FillWithNoise(bitmap, true);
  // The reference starts from a copy of the same noise. Both sides then work in place, so each
  // pass shifts the result of the one before it.
  std::vector<std::uint32_t> reference(bitmap.GetPixels(), bitmap.GetPixels() + kSide * kSide);
  state.SetLabel("AdjustHSV vs a plain loop over RGBToHSV and HSVToRGB");
  CompareWithReference(
      state,
      [&](int) {
        bitmap.AdjustHSV(0.1, 0.2, 0.05);
        benchmark::DoNotOptimize(bitmap.GetPixels());
      },
      [&](int) {
        for (std::uint32_t& word : reference) {
          YColor color = YColor::FromARGB(word);
          std::uint8_t h, s, v;
          RGBToHSV(color, h, s, v);
          // 307 / 256 is about 1.2, the saturation raised by 0.2 in integers: 100 becomes 119.
          // From 214 on the result exceeds 255 and is capped below.
          const int saturation = (307 * s) / 256;
          // 13 is 0.05 of 255, rounded.
          const int value = v + 13;
          // Hue is an angle, so the cast lets it wrap: 240 + 26 becomes 10. Saturation and value
          // are capped instead, since wrapping would turn the brightest pixels dark.
          HSVToRGB(color, static_cast<std::uint8_t>(h + 26), static_cast<std::uint8_t>(saturation > 255 ? 255 : saturation),
                   static_cast<std::uint8_t>(value > 255 ? 255 : value));
          word = color.ToARGB();
        }
        benchmark::DoNotOptimize(reference.data());
      },
      1.0, 1);
}
BENCHMARK(AdjustHSV1024)->Unit(benchmark::kMillisecond);

}  // namespace
