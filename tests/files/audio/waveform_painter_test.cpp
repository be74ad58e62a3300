// The waveform painter: band columns against a brute-force minimum and maximum, the polyline
// through every frame, the one-frame line, the value scales and the blend, and ranges it must
// clamp or refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/samples/YSampleBuffer.h"
#include "files/audio/RenderWaveform.h"
#include "gui/drawing/images/YBitmap.h"
#include "support/ExpectException.h"
#include "support/GoldenImages.h"

namespace waveform_painter_test {

namespace {

// Draws known signals with RenderWaveform into transparent bitmaps and works out independently
// which pixels must be painted. Coordinate turns a value into the expected row, and PaintedRows
// reads back what a column holds, relying on zero meaning untouched. With more frames than pixels
// the painter draws a minimum-to-maximum band per column; with fewer it draws a line through the
// frames. The two colours stand for even and odd channel indices, so a buffer with one channel
// uses kEven.
constexpr std::uint32_t kEven = 0xFF2080E0;
constexpr std::uint32_t kOdd = 0xFFE06020;

void FillStereo(YSampleBuffer& buffer, int frames) {
  buffer.Allocate(2, frames);
  for (int i = 0; i < frames; ++i) {
    // The fast ripple joins only after frame 400, because the comparison counts as 0 or 1. Bands
    // are thus thin at first and wide later, and the sum stays within ±0.9.
    buffer.GetChannel(0)[i] =
        static_cast<float>(0.7 * std::sin(i * 0.031) * std::cos(i * 0.0023) + 0.2 * std::sin(i * 1.7) * (i > 400));
    buffer.GetChannel(1)[i] = static_cast<float>(0.5 * std::sin(i * 0.011 + 1.0));
  }
}

// A transparent bitmap of the given size.
struct Transparent : YBitmap {
  // The fill is needed by every check that takes a nonzero pixel as painted.
  Transparent(int width, int height) : YBitmap(YSize{width, height}) { Fill(0); }
};

// The rows of column x that were painted.
std::vector<int> PaintedRows(const YBitmap& bitmap, int x) {
  std::vector<int> rows;
  for (int y = 0; y < bitmap.GetHeight(); ++y) {
    if (bitmap.GetPixel(x, y) != 0) rows.push_back(y);
  }
  return rows;
}

// The value high lands on 0 and low on size, one past the last row. For 0.5 in -1 … 1 over 120
// rows the result is 0.5 × 120 / 2 = 30.
int Coordinate(double u, double low, double high, int size) {
  return static_cast<int>((high - u) * size / (high - low));
}

std::vector<std::uint32_t> Pixels(const YBitmap& bitmap) {
  return std::vector<std::uint32_t>(bitmap.GetPixels(), bitmap.GetPixels() + bitmap.GetWidth() * bitmap.GetHeight());
}

}  // namespace

TEST(RenderWaveform, BandColumnsSpanTheFramesMinimumAndMaximum) {
  YSampleBuffer buffer;
  buffer.Allocate(1, 1000);  // one channel: each column is the channel's own band
  for (int i = 0; i < 1000; ++i) {
    buffer.GetChannel(0)[i] = static_cast<float>(0.9 * std::sin(i * 0.05) + 0.05 * ((i * 7919) % 13 - 6) / 6.0);
  }
  Transparent bitmap(300, 120);
  RenderWaveform(buffer, bitmap, false, 0, 999, -1.0, 1.0, kEven, kOdd, 0);
  const float* x = buffer.GetChannel(0);
  double previousLow = 0.0, previousHigh = 0.0;
  for (int p = 0; p < 300; ++p) {
    // The frames of a column are [from, to): column 0 takes 0 to 2, column 299 takes 995 to 998.
    // The range 0 … 999 spans 999 steps, so frame 999 belongs to no band.
    const int from = p * 999 / 300, to = (p + 1) * 999 / 300;
    const double minimum = *std::min_element(x + from, x + to);
    const double maximum = *std::max_element(x + from, x + to);
    // A band is stretched to touch the one before it, or a steep signal would leave gaps. After a
    // band of 0.2 … 0.3, frames of 0.5 … 0.6 give a low end of 0.3. Both lines must use the
    // previous column's values, so those are updated only afterwards. The zeros at the start tie
    // column 0 to the zero line.
    const double hi = std::max(maximum, previousLow);
    const double lo = std::min(minimum, previousHigh);
    previousLow = lo;
    previousHigh = hi;
    const int top = Coordinate(hi, -1.0, 1.0, 120);
    const int bottom = Coordinate(lo, -1.0, 1.0, 120);
    const std::vector<int> rows = PaintedRows(bitmap, p);
    ASSERT_FALSE(rows.empty()) << p;
    EXPECT_EQ(rows.front(), top) << p;
    EXPECT_EQ(rows.back(), bottom) << p;
    // First row, last row and count together prove that the band has no holes.
    EXPECT_EQ(static_cast<int>(rows.size()), bottom - top + 1) << p;
    // Over a transparent pixel the colour is written as it is.
    EXPECT_EQ(bitmap.GetPixel(p, top), 0xFF2080E0u) << p;
  }
}

TEST(RenderWaveform, TheOddChannelBlendsOverTheEvenOne) {
  YSampleBuffer buffer;
  FillStereo(buffer, 1000);
  Transparent both(500, 100);
  RenderWaveform(buffer, both, false, 0, 999, -1.0, 1.0, kEven, kOdd, 0);
  // Each channel alone, in its own colour.
  Transparent alone[2] = {{500, 100}, {500, 100}};
  for (int c = 0; c < 2; ++c) {
    YSampleBuffer single;
    single.Allocate(1, 1000);
    std::copy(buffer.GetChannel(c), buffer.GetChannel(c) + 1000, single.GetChannel(0));
    // The copied channel has index 0 in its own buffer, so the odd colour has to be passed in the
    // even slot.
    RenderWaveform(single, alone[c], false, 0, 999, -1.0, 1.0, c == 0 ? kEven : kOdd, kOdd, 0);
  }
  int overlapping = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 500; ++x) {
      const std::uint32_t even = alone[0].GetPixel(x, y);
      const std::uint32_t odd = alone[1].GetPixel(x, y);
      // A pixel reached by one channel keeps that channel's colour; only where both painted is the
      // odd colour blended over the even one.
      std::uint32_t expected = even != 0 ? even : odd;
      if (even != 0 && odd != 0) {
        BlendWaveformPixel(expected, kOdd, 255);
        ++overlapping;
      }
      ASSERT_EQ(both.GetPixel(x, y), expected) << x << "," << y;
    }
  }
  // Without any overlap the loop above would pass without testing the blend.
  EXPECT_GT(overlapping, 0);
}

TEST(RenderWaveform, FewerFramesThanPixelsDrawAPolylineThroughEveryFrame) {
  YSampleBuffer buffer;
  FillStereo(buffer, 1000);
  Transparent bitmap(2000, 100);
  RenderWaveform(buffer, bitmap, false, 0, 999, -1.0, 1.0, kEven, kOdd, 0);
  // The range has 999 steps over 2000 pixels, about two pixels per frame, so frame 8 sits at x =
  // 16. The two end frames are left out. Channel 1 is checked because it is drawn last.
  for (int k = 1; k < 999; k += 7) {
    const int x = static_cast<int>(k * 2000.0 / 999);
    const int y = Coordinate(buffer.GetChannel(1)[k], -1.0, 1.0, 100);
    // Every vertex is a line's end, drawn at full coverage (over channel 0's line where they meet).
    EXPECT_GE(bitmap.GetPixel(x, y) >> 24, 240u) << k;
  }
}

TEST(RenderWaveform, OneFrameIsOneLineAcrossTheTimeAxis) {
  YSampleBuffer buffer;
  buffer.Allocate(1, 1);
  buffer.GetChannel(0)[0] = 0.5f;
  for (const bool vertical : {false, true}) {
    SCOPED_TRACE(vertical);
    Transparent bitmap(80, 40);
    RenderWaveform(buffer, bitmap, vertical, 0, 0, -1.0, 1.0, kEven, kOdd, 0);
    // In the vertical layout values run along x, with high values on the left: 0.5 gives column 20
    // of 80, against row 10 of 40 in the horizontal one.
    const int v = Coordinate(0.5, -1.0, 1.0, vertical ? 80 : 40);
    int painted = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 80; ++x) {
        const bool onLine = vertical ? x == v : y == v;
        if (onLine) {
          EXPECT_EQ(bitmap.GetPixel(x, y), 0xFF2080E0u) << x << "," << y;
        }
        painted += bitmap.GetPixel(x, y) != 0;
      }
    }
    // The total shows that nothing was painted off the line.
    EXPECT_EQ(painted, vertical ? 40 : 80);
  }
}

TEST(RenderWaveform, LogarithmicScalesReachTheirFloorsAndStraddlingBandsRunToTheFarEdge) {
  // Scale 3 over 0 … 1: full scale on row 0, anything below 0.0001 on the far edge.
  const struct {
    float low;
    float high;
    int scale;
    int top;
    int bottom;
  } rows[] = {
      {0.5f, 1.0f, 3, 0, Coordinate(1.0 + std::log(0.5) / std::log(10000.0), 0.0, 1.0, 100)},
      {-1.0f, 0.01f, 3, 0, 99},           // straddles 0: from the larger magnitude to the far edge
      {-0.01f, 0.001f, 4, Coordinate(1.0 + std::log(0.01) / std::log(1e6), 0.0, 1.0, 100), 99},
      {0.00005f, 0.00009f, 3, 100, 100},  // below the floor: on the far edge, outside the bitmap
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.low << " … " << row.high << " scale " << row.scale);
    YSampleBuffer buffer;
    buffer.Allocate(1, 400);
    // Each column covers at least three frames, so the alternating values put both the low and the
    // high one into every band.
    for (int i = 0; i < 400; ++i) buffer.GetChannel(0)[i] = i % 2 ? row.high : row.low;
    Transparent bitmap(100, 100);
    RenderWaveform(buffer, bitmap, false, 0, 399, 0.0, 1.0, kEven, kOdd, row.scale);
    const std::vector<int> painted = PaintedRows(bitmap, 50);
    if (row.top >= 100) {
      EXPECT_TRUE(painted.empty());
      continue;
    }
    ASSERT_FALSE(painted.empty());
    EXPECT_EQ(painted.front(), row.top);
    EXPECT_EQ(painted.back(), row.bottom);
  }
}

// Bands are not held to full scale: a louder sample reaches its own rows in a view with headroom,
// and in a view without it runs to the bitmap's edges, never past them.
TEST(RenderWaveform, BandsOfALoudSampleReachItsPeaksInsideTheView) {
  // An amplitude of 1.5 in a view of ±2 spans rows 12 to 87. The edge rows of the last two cases
  // are written out because Coordinate does not clamp, and for 1e30 its result would not fit an
  // int.
  const struct {
    double view;       // the view is -view … view
    float amplitude;   // the samples alternate ±amplitude
    int top, bottom;
  } rows[] = {
      {2.0, 1.5f, Coordinate(1.5, -2.0, 2.0, 100), Coordinate(-1.5, -2.0, 2.0, 100)},
      {1.2, 1.1f, Coordinate(1.1, -1.2, 1.2, 100), Coordinate(-1.1, -1.2, 1.2, 100)},
      {1.0, 1.5f, 0, 99},
      {2.0, 1e30f, 0, 99},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "±" << row.amplitude << " in ±" << row.view);
    YSampleBuffer buffer;
    buffer.Allocate(1, 400);
    for (int i = 0; i < 400; ++i) buffer.GetChannel(0)[i] = i % 2 ? row.amplitude : -row.amplitude;
    Transparent bitmap(100, 100);
    RenderWaveform(buffer, bitmap, false, 0, 399, -row.view, row.view, kEven, kOdd, 0);
    // The first and last columns are included, since the first has no real band before it to join.
    for (const int x : {0, 50, 99}) {
      const std::vector<int> painted = PaintedRows(bitmap, x);
      ASSERT_FALSE(painted.empty()) << x;
      EXPECT_EQ(painted.front(), row.top) << x;
      EXPECT_EQ(painted.back(), row.bottom) << x;
      EXPECT_EQ(static_cast<int>(painted.size()), row.bottom - row.top + 1) << x;
    }
  }
}

TEST(RenderWaveform, BlendWritesOverTransparencyAndAveragesOtherwise) {
  const struct {
    std::uint32_t pixel;
    std::uint32_t colour;
    int a;
    std::uint32_t expected;
  } rows[] = {
      {0x00000000, 0xFF102030, 200, 0xC8102030},   // transparent: the colour with alpha a
      {0x80FFFFFF, 0xFF000000, 255, 0x807F7F7F},   // full weight: the average, alpha kept
      {0x80FFFFFF, 0xFF000000, 0, 0x80FFFFFF},     // no weight: unchanged
      {0x80FFFFFF, 0xFF000000, 128, 0x80BEBEBE},   // (255 × 127 + 127 × 128) / 256 = 190
  };
  // The three half-transparent rows show the weight at work: white under black stays 255 at weight
  // 0, reaches the average 127 at 255, and lands between them at 190 for 128.
  for (const auto& row : rows) {
    std::uint32_t pixel = row.pixel;
    BlendWaveformPixel(pixel, row.colour, row.a);
    EXPECT_EQ(pixel, row.expected) << std::hex << row.pixel << " " << row.a;
  }
}

TEST(RenderWaveform, RangesAreClampedToTheBufferAndEmptyOnesDrawNothing) {
  YSampleBuffer buffer;
  FillStereo(buffer, 1000);
  Transparent whole(200, 60);
  RenderWaveform(buffer, whole, false, 0, 999, -1.0, 1.0, kEven, kOdd, 0);
  Transparent clamped(200, 60);
  // The range becomes 0 … 999. The largest int as the last frame also catches any arithmetic such
  // as last + 1 done before the clamp.
  RenderWaveform(buffer, clamped, false, -500, 2147483647, -1.0, 1.0, kEven, kOdd, 0);
  EXPECT_EQ(Pixels(clamped), Pixels(whole));

  const std::vector<std::uint32_t> empty(200 * 60, 0u);
  // A reversed range, one that starts after the last frame and one that ends before the first. The
  // last two must be refused, not clamped: moved to frame 999 or 0 they would draw the line of a
  // single frame.
  for (const auto& range : {std::pair{600, 500}, std::pair{1000, 2000}, std::pair{-9, -1}}) {
    Transparent bitmap(200, 60);
    RenderWaveform(buffer, bitmap, false, range.first, range.second, -1.0, 1.0, kEven, kOdd, 0);
    EXPECT_EQ(Pixels(bitmap), empty) << range.first << " … " << range.second;
  }
  // An empty value range would divide by zero, and NaN makes every comparison false, so both have
  // to be caught before a row is computed.
  for (const auto& values : {std::pair{0.5, 0.5}, std::pair{0.0, std::nan("")}}) {
    Transparent bitmap(200, 60);
    RenderWaveform(buffer, bitmap, false, 0, 999, values.first, values.second, kEven, kOdd, 0);
    EXPECT_EQ(Pixels(bitmap), empty);
  }
  YSampleBuffer none;
  Transparent bitmap(200, 60);
  RenderWaveform(none, bitmap, false, 0, 10, -1.0, 1.0, kEven, kOdd, 0);
  EXPECT_EQ(Pixels(bitmap), empty);

  YBitmap unset;
  // The buffer and ranges are valid here, so the exception can only come from the bitmap.
  ExpectYException([&] { RenderWaveform(buffer, unset, false, 0, 999, -1.0, 1.0, kEven, kOdd, 0); },
                   "Bitmap is not initialized.");
}

TEST(AudioPicturesGolden, WaveformBandsAndLine) {
  YSampleBuffer buffer;
  FillStereo(buffer, 1000);
  // The same 1000 frames are drawn twice; the width alone selects the style, two frames per pixel
  // for bands and two pixels per frame for the line.
  Transparent bands(500, 100);
  RenderWaveform(buffer, bands, false, 0, 999, -1.0, 1.0, kEven, kOdd, 0);
  GoldenImages::ExpectMatchesGolden(bands, "audio_waveform_bands");
  Transparent line(2000, 100);
  RenderWaveform(buffer, line, false, 0, 999, -1.0, 1.0, kEven, kOdd, 0);
  GoldenImages::ExpectMatchesGolden(line, "audio_waveform_line");
}

}  // namespace waveform_painter_test
