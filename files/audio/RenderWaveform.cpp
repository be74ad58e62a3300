/*
 * Draws a range of sample frames as a waveform over whatever the bitmap already holds.
 * RenderWaveform clamps the range, sets up the axes once and picks a method for each channel by
 * density: a minimum-to-maximum bar per time pixel when there are at least as many frame steps as
 * pixels, joined lines when there are fewer, and a flat line for a single frame. Every pixel goes
 * through PaintPixel, whose callers must first test the clip rectangle, since it writes without
 * checking bounds. Channels share one value axis and are drawn on top of each other in order.
 */
#include "files/audio/RenderWaveform.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "dsp/samples/YSampleBuffer.h"
#include "foundation/graphics/YRect.h"
#include "foundation/system/YException.h"
#include "gui/drawing/images/YBitmap.h"

namespace {

constexpr std::uint8_t kAlphaFloor = 240;

std::int32_t AlphaOf(std::uint32_t colour) { return static_cast<std::int32_t>(colour >> 24); }

// The clip's right and bottom edges count as inside, as in the loops of DrawBands.
bool Inside(const YRect& clip, std::int32_t x, std::int32_t y) {
  return x >= clip.left && x <= clip.right && y >= clip.top && y <= clip.bottom;
}

// The blend, then the pixel's alpha raised to at least floor.
void PaintPixel(YBitmap& bitmap, std::int32_t x, std::int32_t y, std::uint32_t colour, std::int32_t a,
                std::int32_t floor) {
  const YBitmapWriter write(bitmap);
  std::uint32_t& pixel = write.Pixels()[std::int64_t{y} * bitmap.GetWidth() + x];
  BlendWaveformPixel(pixel, colour, a);
  if (static_cast<std::int32_t>(pixel >> 24) < floor) {
    pixel = (pixel & 0x00FFFFFFu) | (static_cast<std::uint32_t>(floor) << 24);
  }
}

// 1 is the magnitude, 2 the square, 3 and 4 are logarithmic over 80 and 120 dB, anything else
// linear. In scale 3, 1.0 gives 1, 0.01 gives 0.5, and 0.0001 or less gives 0; the threshold also
// keeps log away from 0.
double Scaled(double v, std::int32_t scale) {
  switch (scale) {
    case 1: return std::fabs(v);
    case 2: return v * v;
    case 3: return std::fabs(v) >= 0.0001f ? 1.0 + std::log(std::fabs(v)) / std::log(10000.0) : 0.0;
    case 4: return std::fabs(v) >= 0.000001f ? 1.0 + std::log(std::fabs(v)) / std::log(1000000.0) : 0.0;
    default: return v;
  }
}

// The pixel of a scaled value on the value axis, truncated toward zero; far values stay far
// without overflowing.
struct ValueAxis {
  double high;
  double perUnit;
  std::int32_t Coordinate(double u) const {
    // The high value lies at pixel 0: for −1 to 1 over 200 pixels, perUnit is 100, so 1 maps to 0,
    // 0 to 100 and −1 to 200, just past the last pixel.
    const double c = (high - u) * perUnit;
    // True for NaN alone, whose conversion to an integer would be undefined.
    if (!(c == c)) return 0;
    return static_cast<std::int32_t>(std::clamp(c, -1e9, 1e9));
  }
};

// Minimum and maximum of count samples; a NaN after the first value is passed over.
void MinMax(const float* x, std::int64_t count, float& low, float& high) {
  // Starting from the infinities lets the first sample replace them; with a count of 0 they would
  // be returned, so callers pass at least one sample.
  __m128 lo = _mm_set1_ps(std::numeric_limits<float>::infinity());
  __m128 hi = _mm_set1_ps(-std::numeric_limits<float>::infinity());
  std::int64_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m128 a = _mm_loadu_ps(x + i);
    const __m128 b = _mm_loadu_ps(x + i + 4);
    // _mm_min_ps and _mm_max_ps return their second operand when either is NaN, so the running
    // value must stand second.
    lo = _mm_min_ps(_mm_min_ps(a, b), lo);
    hi = _mm_max_ps(_mm_max_ps(a, b), hi);
  }
  for (; i < count; ++i) {
    const __m128 a = _mm_set1_ps(x[i]);
    lo = _mm_min_ps(a, lo);
    hi = _mm_max_ps(a, hi);
  }
  // Folds four lanes into one: swapping the halves and then the neighbours leaves the overall
  // minimum in every lane, and the same follows for the maximum.
  lo = _mm_min_ps(lo, _mm_shuffle_ps(lo, lo, _MM_SHUFFLE(1, 0, 3, 2)));
  lo = _mm_min_ps(lo, _mm_shuffle_ps(lo, lo, _MM_SHUFFLE(2, 3, 0, 1)));
  hi = _mm_max_ps(hi, _mm_shuffle_ps(hi, hi, _MM_SHUFFLE(1, 0, 3, 2)));
  hi = _mm_max_ps(hi, _mm_shuffle_ps(hi, hi, _MM_SHUFFLE(2, 3, 0, 1)));
  low = _mm_cvtss_f32(lo);
  high = _mm_cvtss_f32(hi);
}

// The geometry shared by all channels of a render: T is the bitmap's extent in pixels along time,
// V the extent along the value axis.
struct Frame {
  bool vertical;
  std::int32_t T;
  std::int32_t V;
  ValueAxis axis;
  std::int32_t scale;
};

void DrawBands(YBitmap& bitmap, const Frame& f, const float* x, std::int64_t span, std::uint32_t colour) {
  const YRect& clip = bitmap.GetClipRect();
  // The same rounding as a line at full coverage, so bars and lines of one colour get the same
  // alpha: 255 gives 255, 128 gives 128.
  const std::int32_t a = (AlphaOf(colour) * 255 + 255) / 256;
  double previousLow = 0.0;
  double previousHigh = 0.0;
  for (std::int32_t p = 0; p < f.T; ++p) {
    // Consecutive ranges without gaps: 1000 steps over 300 pixels give 0–3, 3–6, 6–10. As span is
    // at least T, each holds one sample or more.
    const std::int64_t from = p * span / f.T;
    const std::int64_t to = (p + 1) * span / f.T;
    float minimum = 0.0f;
    float maximum = 0.0f;
    if (to > from) MinMax(x + from, to - from, minimum, maximum);
    // Not held to full scale: a view with headroom shows a louder sample where it lies, and the
    // bitmap's clip keeps what lies beyond the view.
    const double hi = std::max(static_cast<double>(maximum), previousLow);
    // Each bar is stretched to touch the one before it: after a bar from 0.2 to 0.5, samples
    // between −0.1 and 0.1 are drawn from −0.1 to 0.2. The starting zeros make the first bar reach
    // the zero line.
    const double lo = std::min(static_cast<double>(minimum), previousHigh);
    previousLow = lo;
    previousHigh = hi;
    std::int32_t start;
    std::int32_t end;
    // The other scales fold negative values upwards, so a bar crossing zero runs from its larger
    // magnitude to the last pixel of the value axis. Scaling both ends separately would miss the
    // values near zero between them.
    if (f.scale != 0 && lo < 0.0 && hi > 0.0) {
      start = f.axis.Coordinate(Scaled(std::max(-lo, hi), f.scale));
      end = f.V - 1;
    } else {
      start = f.axis.Coordinate(Scaled(lo, f.scale));
      end = f.axis.Coordinate(Scaled(hi, f.scale));
    }
    // Larger values have smaller coordinates, so on an ordinary axis the ends arrive reversed.
    if (start > end) std::swap(start, end);
    const std::int32_t time = f.vertical ? f.T - 1 - p : p;
    if (f.vertical) {
      // Skipped only now, after the previous bounds were updated, so a bar at the clip's edge
      // still joins its hidden neighbour.
      if (time < clip.top || time > clip.bottom) continue;
      for (std::int32_t v = std::max(start, clip.left); v <= std::min(end, clip.right); ++v) {
        PaintPixel(bitmap, v, time, colour, a, kAlphaFloor);
      }
    } else {
      if (time < clip.left || time > clip.right) continue;
      for (std::int32_t v = std::max(start, clip.top); v <= std::min(end, clip.bottom); ++v) {
        PaintPixel(bitmap, time, v, colour, a, kAlphaFloor);
      }
    }
  }
}

YPoint At(const Frame& f, std::int32_t time, std::int32_t value) {
  return f.vertical ? YPoint{value, time} : YPoint{time, value};
}

void DrawPolyline(YBitmap& bitmap, const Frame& f, const float* x, std::int64_t span, std::uint32_t colour) {
  // The pen starts halfway along the value axis at the beginning of time, so the first segment
  // leads from there to the first sample.
  YPoint pen = f.vertical ? YPoint{f.V / 2, f.T - 1} : YPoint{0, f.V / 2};
  // Reads span + 1 samples, with the first at one end of the time axis and the last at the other:
  // with 10 steps over 500 pixels, sample 3 lies at pixel 150. Vertical drawing counts down, so
  // time runs upwards.
  for (std::int64_t k = 0; k <= span; ++k) {
    const double position = static_cast<double>(f.vertical ? span - k : k) * f.T / static_cast<double>(span);
    const YPoint point = At(f, static_cast<std::int32_t>(position), f.axis.Coordinate(Scaled(x[k], f.scale)));
    if (point.x == pen.x && point.y == pen.y) continue;
    DrawWaveformLine(bitmap, pen, point, colour, kAlphaFloor);
    pen = point;
  }
}

// Liang-Barsky: the part of from → to inside the clip rectangle, false when none is.
bool ClipLine(const YRect& clip, double& x0, double& y0, double& x1, double& y1) {
  // t0 and t1 bound the visible part as fractions of the line. Edges the line enters through raise
  // t0, edges it leaves through lower t1: from x = 0 to 10 with the right edge at 4, t1 becomes
  // 0.4 and the line ends at 4.
  double t0 = 0.0;
  double t1 = 1.0;
  const double dx = x1 - x0;
  const double dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - clip.left, clip.right - x0, y0 - clip.top, clip.bottom - y0};
  for (int i = 0; i < 4; ++i) {
    // The line is parallel to this edge, so there is no crossing to compute; it is either wholly
    // outside or not limited by it.
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  // The start is copied because x0 and y0 are references, overwritten before the end point is
  // computed from them.
  const double sx = x0;
  const double sy = y0;
  x0 = sx + t0 * dx;
  y0 = sy + t0 * dy;
  x1 = sx + t1 * dx;
  y1 = sy + t1 * dy;
  return true;
}

}  // namespace

void BlendWaveformPixel(std::uint32_t& pixel, std::uint32_t colour, std::int32_t a) {
  // A fully transparent pixel has no colour worth mixing, so it takes the new one with alpha a.
  // Other pixels keep their own alpha here.
  if ((pixel >> 24) == 0) {
    pixel = (colour & 0x00FFFFFFu) | (static_cast<std::uint32_t>(a) << 24);
    return;
  }
  // Without this return the division by 256 would darken the pixel slightly: 100 × 255 / 256 is
  // 99.
  if (a == 0) return;
  std::uint32_t out = pixel & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::int32_t d = static_cast<std::int32_t>((pixel >> shift) & 0xFF);
    const std::int32_t c = static_cast<std::int32_t>((colour >> shift) & 0xFF);
    // The colour is mixed in at half strength at most, so overlapping channels stay visible: 100
    // under 200 becomes 150 at a = 255 and 124 at a = 128. Full alpha takes the average directly,
    // as the division would give 149.
    const std::int32_t m = (d + c) / 2;
    const std::int32_t v = a == 255 ? m : (d * (255 - a) + m * a) / 256;
    out |= static_cast<std::uint32_t>(v) << shift;
  }
  pixel = out;
}

void DrawWaveformLine(YBitmap& bitmap, YPoint from, YPoint to, std::uint32_t colour, std::uint8_t alphaFloor) {
  if (bitmap.GetPixels() == nullptr) return;
  const YRect& clip = bitmap.GetClipRect();
  if (clip.IsEmpty()) return;
  double x0 = from.x, y0 = from.y, x1 = to.x, y1 = to.y;
  // Clipping comes before the step count is taken: value coordinates can reach ±1e9, and the loop
  // below would otherwise run that far.
  if (!ClipLine(clip, x0, y0, x1, y1)) return;
  const std::int32_t ax = static_cast<std::int32_t>(std::lround(x0));
  const std::int32_t ay = static_cast<std::int32_t>(std::lround(y0));
  const std::int32_t bx = static_cast<std::int32_t>(std::lround(x1));
  const std::int32_t by = static_cast<std::int32_t>(std::lround(y1));
  // The added 1 makes up for coverage ending at 255 while the division is by 256: a floor of 240
  // gives 241 × 255 / 256 = 240 again.
  const std::int32_t A = AlphaOf(colour) + 1;
  const std::int32_t floor = alphaFloor + 1;
  const auto paint = [&](std::int32_t x, std::int32_t y, std::int32_t coverage) {
    // The second pixel of a pair can fall outside the clip even though the line itself was cut to
    // it.
    if (coverage <= 0 || !Inside(clip, x, y)) return;
    PaintPixel(bitmap, x, y, colour, A * coverage / 256, floor * coverage / 256);
  };
  const std::int32_t dx = bx - ax;
  const std::int32_t dy = by - ay;
  // Steps go along the longer axis, so consecutive pixel pairs leave no gaps.
  const bool steep = std::abs(dy) > std::abs(dx);
  const std::int32_t steps = steep ? std::abs(dy) : std::abs(dx);
  const std::int32_t direction = (steep ? dy : dx) < 0 ? -1 : 1;
  const double slope = steps == 0 ? 0.0 : static_cast<double>(steep ? dx : dy) / steps;
  for (std::int32_t i = 0; i < steps; ++i) {
    const double minor = (steep ? ax : ay) + slope * i;
    const double whole = std::floor(minor);
    // Two neighbouring pixels share a coverage of 255 by distance: on a line from (0, 0) to (10,
    // 5), step 1 lies at 0.5, giving row 0 a share of 127 and row 1 a share of 128.
    const auto c = static_cast<std::int32_t>(std::lround((minor - whole) * 255.0));
    const auto m = static_cast<std::int32_t>(whole);
    const std::int32_t major = (steep ? ay : ax) + direction * i;
    if (steep) {
      paint(m, major, 255 - c);
      paint(m + 1, major, c);
    } else {
      paint(major, m, 255 - c);
      paint(major, m + 1, c);
    }
  }
  // The loop stops one short of the end, which is painted here at full coverage; a line of no
  // length thus still shows one pixel.
  paint(bx, by, 255);
}

void RenderWaveform(const YSampleBuffer& buffer, YBitmap& bitmap, bool vertical, std::int32_t firstFrame,
                    std::int32_t lastFrame, double valueLow, double valueHigh, std::uint32_t evenColour,
                    std::uint32_t oddColour, std::int32_t scale) {
  if (bitmap.GetWidth() <= 0 || bitmap.GetHeight() <= 0 || bitmap.GetPixels() == nullptr) {
    throw YException(YString("Bitmap is not initialized."));
  }
  const std::int32_t length = buffer.GetLength();
  if (length <= 0) return;
  const double range = valueHigh - valueLow;
  // An infinite or NaN range draws nothing, as does a range of zero, which perUnit would divide
  // by. A negative range is accepted and turns the axis round.
  if (!(range != 0.0) || !std::isfinite(range)) return;
  const std::int64_t first = std::max(firstFrame, 0);
  const std::int64_t last = std::min(lastFrame, length - 1);
  const std::int64_t span = last - first;
  // Negative when the requested frames lie outside the buffer or are given in reverse.
  if (span < 0) return;
  Frame f;
  f.vertical = vertical;
  f.T = vertical ? bitmap.GetHeight() : bitmap.GetWidth();
  f.V = vertical ? bitmap.GetWidth() : bitmap.GetHeight();
  f.axis = ValueAxis{valueHigh, f.V / range};
  f.scale = scale >= 0 && scale <= 4 ? scale : 0;
  for (std::int32_t c = 0; c < buffer.GetChannelCount(); ++c) {
    const float* x = buffer.GetChannel(c);
    if (x == nullptr) continue;
    // From here on index 0 is the first shown frame and index span the last, which is still inside
    // the channel.
    x += first;
    const std::uint32_t colour = c % 2 == 0 ? evenColour : oddColour;
    if (span >= f.T) {
      DrawBands(bitmap, f, x, span, colour);
    } else if (span > 0) {
      DrawPolyline(bitmap, f, x, span, colour);
    } else {
      const std::int32_t v = f.axis.Coordinate(Scaled(x[0], f.scale));
      DrawWaveformLine(bitmap, At(f, 0, v), At(f, f.T, v), colour, kAlphaFloor);
    }
  }
}
