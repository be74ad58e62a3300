/*
 * Checks how YDrawerToYBitmap and YBitmap paint filled rectangles, outlines and one-pixel-wide
 * spans, along with clipping, rounding and exception guarding. The small tests compare pixels with
 * hand-worked values. The broad ones go through ExpectFamilyConsistent, which paints a Copy probe
 * to establish the affected pixels, then replays the mode's blend over them on a copy of a seeded
 * bitmap and demands an exact match. Rectangles include all four edges, and the clip rectangle
 * belongs to the target bitmap, so drawers on one bitmap share it. The last test feeds extreme
 * coordinates and watches a sentinel frame around the clip.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/system/Diagnostics.h"
#include "foundation/system/Guard.h"
#include "gui/drawing/drawer/BitmapShapes.h"
#include "gui/drawing/drawer/YClipScope.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "tests/gui/drawing/drawer/DrawerTestSupport.h"
#include "tests/support/StringPrinting.h"

namespace rectangle_test {

namespace {

constexpr std::uint32_t kBackground = 0x4DFFFFFF;  // alpha 77
constexpr std::uint32_t kProbe = 0xFF010203;        // Copy with it leaves each visited pixel's coverage in alpha

// Lists pixels row by row, so front() is the topmost-leftmost hit and back() the last one in the
// lowest row. Detection is by difference from kBackground: the bitmap must have been filled with
// that colour, and paint that yields the same word goes unnoticed.
std::vector<std::pair<std::int32_t, std::int32_t>> Painted(const YBitmap& bitmap) {
  std::vector<std::pair<std::int32_t, std::int32_t>> painted;
  for (std::int32_t y = 0; y < bitmap.GetHeight(); ++y) {
    for (std::int32_t x = 0; x < bitmap.GetWidth(); ++x) {
      if (bitmap.GetPixel(x, y) != kBackground) painted.emplace_back(x, y);
    }
  }
  return painted;
}

// The caller owns the returned bitmap; the tests wrap it in a unique_ptr at once.
YBitmap* MakeBitmap(std::int32_t width, std::int32_t height, std::uint32_t color) {
  auto* bitmap = new YBitmap(YSize{width, height});
  bitmap->Fill(color);
  return bitmap;
}

TEST(DrawerToYBitmap, ClipIsTheTargetsAndWithoutATargetNothingIsThere) {
  YBitmap bitmap(YSize{100, 50});
  YDrawerToYBitmap drawer(nullptr, nullptr, &bitmap);
  YDrawerToYBitmap other(nullptr, nullptr, &bitmap);
  drawer.SetClipRect(YRect{-5, -5, 1000, 1000});
  EXPECT_EQ(drawer.GetClipRect(), (YRect{0, 0, 99, 49}));
  // Reversed corners are not swapped for a clip, unlike for a painted rectangle: left 10 beyond
  // right 5 means an empty clip. Reading it back through the second drawer shows that the clip is
  // kept with the bitmap.
  drawer.SetClipRect(YRect{10, 10, 5, 5});
  EXPECT_TRUE(other.GetClipRect().IsEmpty());
  // Resets the flag so that the check below sees the effect of the three clipped-out calls alone.
  bitmap.ClearChanged();
  drawer.FillRectangle(YRect{0, 0, 99, 49}, 0xFF000000, kPaintCopy);
  drawer.Rectangle(YRect{0, 0, 99, 49}, 0xFF000000, kPaintCopy);
  drawer.SetPixel(YPoint{10, 10}, 0);
  EXPECT_EQ(bitmap.GetPixel(10, 10), 0xFFFFFFFFu);
  EXPECT_FALSE(bitmap.IsChanged());

  YDrawerToYBitmap empty(nullptr, nullptr);
  EXPECT_EQ(empty.GetWidth(), 0);
  EXPECT_EQ(empty.GetHeight(), 0);
  // With inclusive edges a width and height of 0 give right and bottom of -1.
  EXPECT_EQ(empty.GetClipRect(), (YRect{0, 0, -1, -1}));
  // These calls have no result to compare; the test is that they return normally without a target.
  empty.FillRectangle(YRect{0, 0, 9, 9}, 0, kPaintCopy);
  empty.Rectangle(YRect{0, 0, 9, 9}, 0, kPaintCopy);
  empty.SetPixel(YPoint{0, 0}, 0);
  empty.SetClipRect(YRect{0, 0, 9, 9});
}

TEST(DrawerToYBitmap, SetPixelWritesTheWordExactlyInsideTheClip) {
  YBitmap bitmap(YSize{4, 4});
  YDrawerToYBitmap drawer(nullptr, nullptr, &bitmap);
  drawer.SetClipRect(YRect{1, 1, 2, 2});
  // The alpha byte is 0 here, so a blending write would not leave this exact word behind.
  drawer.SetPixel(YPoint{1, 1}, 0x00123456);
  drawer.SetPixel(YPoint{0, 1}, 0x00123456);
  drawer.SetPixel(YPoint{INT32_MIN, INT32_MAX}, 0x00123456);
  EXPECT_EQ(bitmap.GetPixel(1, 1), 0x00123456u);
  EXPECT_EQ(bitmap.GetPixel(0, 1), 0xFFFFFFFFu);
}

TEST(DrawerToYBitmap, ClipScopeRestoresOnEveryExit) {
  YBitmap bitmap(YSize{100, 50});
  YDrawerToYBitmap drawer(nullptr, nullptr, &bitmap);
  drawer.SetClipRect(YRect{5, 5, 60, 40});
  try {
    YClipScope scope(drawer, YRect{10, 0, 200, 20});
    // The scope intersects with the clip already set instead of replacing it: left is max(5, 10),
    // top max(5, 0), right min(60, 200), bottom min(40, 20).
    EXPECT_EQ(drawer.GetClipRect(), (YRect{10, 5, 60, 20}));
    throw std::runtime_error("leave");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(drawer.GetClipRect(), (YRect{5, 5, 60, 40}));
}

// The double rectangle is rounded halves to even and handed to the integer StretchBlt.
TEST(DrawerToYBitmap, DoubleStretchBltRoundsHalvesToEven) {
  // Captures the integer rectangle in place of drawing. The using-declaration for StretchBlt is
  // needed because the override would otherwise hide the YRectF overload that the test calls.
  struct Probe : YDrawerToYBitmap {
    using YDrawerToYBitmap::YDrawerToYBitmap;
    using YDrawerToYBitmap::StretchBlt;
    YRect seen;
    void StretchBlt(const YRect& rect, const YBitmap&, const YRect&, std::uint32_t, std::int32_t) override {
      seen = rect;
    }
  };
  YBitmap bitmap(YSize{4, 4});
  Probe drawer(nullptr, nullptr, &bitmap);
  drawer.StretchBlt(YRectF{0.5, 1.5, 2.5, 3.5}, bitmap, YRect{0, 0, 3, 3}, 255, kPaintCopy);
  // Halves go to the even neighbour: 0.5 to 0, 1.5 to 2, 2.5 to 2 and 3.5 to 4.
  EXPECT_EQ(drawer.seen, (YRect{0, 2, 2, 4}));
  drawer.StretchBlt(YRectF{1e300, -1e300, std::nan(""), 0}, bitmap, YRect{0, 0, 3, 3}, 255, kPaintCopy);
  // Values beyond the 32-bit range saturate at the nearer limit, and NaN becomes INT32_MIN.
  EXPECT_EQ(drawer.seen, (YRect{INT32_MAX, INT32_MIN, INT32_MIN, 0}));
}

TEST(DrawerToYBitmap, ArgumentFreeLineToFEndsTheRun) {
  YDrawerToYBitmap drawer(nullptr, nullptr);
  drawer.LineToF();
  EXPECT_EQ(drawer.GetLineRunCount(), 0);
}

// Lives outside the test because Record carries no state of its own. It outlasts a single test
// run, hence the clear() before use.
std::vector<std::string> logged;
void Record(const YString& text) { logged.push_back(Printable(text)); }

// A YException stops silently; anything else is logged with the operation's label; the pixel
// written before stays.
TEST(DrawerToYBitmap, GuardDropsYExceptionsAndLogsOthers) {
  logged.clear();
  // The sink is process-wide state, so the previous one is put back before the results are
  // checked.
  const YDiagnosticSink previous = SetDiagnosticSink(Record);
  YBitmap bitmap(YSize{2, 1});
  Guarded("YDrawerToYBitmap::FillRectangle", [&] {
    bitmap.SetPixel(0, 0, 1);
    throw YException(YString("dropped"));
  });
  EXPECT_TRUE(logged.empty());
  Guarded("YDrawerToYBitmap::FillRectangle", [&] {
    bitmap.SetPixel(1, 0, 2);
    throw std::runtime_error("foreign");
  });
  SetDiagnosticSink(previous);
  EXPECT_EQ(logged, std::vector<std::string>{"SYSTEM EXCEPTION! YDrawerToYBitmap::FillRectangle"});
  EXPECT_EQ(bitmap.GetPixel(0, 0), 1u);
  EXPECT_EQ(bitmap.GetPixel(1, 0), 2u);
}

TEST(FillRectangle, ExactCases) {
  std::unique_ptr<YBitmap> bitmap(MakeBitmap(32, 32, kBackground));
  YDrawerToYBitmap drawer(nullptr, nullptr, bitmap.get());
  // The corners are given in reverse: columns 5 to 10 and rows 8 to 20 make 6 by 13, or 78 pixels.
  drawer.FillRectangle(YRect{10, 20, 5, 8}, kProbe, kPaintCopy);
  const auto painted = Painted(*bitmap);
  ASSERT_EQ(painted.size(), 6u * 13u);
  EXPECT_EQ(painted.front(), std::make_pair(5, 8));
  EXPECT_EQ(painted.back(), std::make_pair(10, 20));

  // Opaque AlphaBlend writes the colour's four bytes and marks the bitmap changed; alpha 254 keeps
  // every destination alpha.
  bitmap->Fill(0x20FFFFFF);
  bitmap->ClearChanged();
  drawer.FillRectangle(YRect{0, 0, 1, 1}, 0xFF1E140A, kPaintAlphaBlend);
  EXPECT_EQ(bitmap->GetPixel(1, 1), 0xFF1E140Au);
  EXPECT_TRUE(bitmap->IsChanged());
  drawer.FillRectangle(YRect{2, 2, 3, 3}, 0xFE1E140A, kPaintAlphaBlend);
  EXPECT_EQ(bitmap->GetPixel(2, 2) >> 24, 0x20u);

  // Invert at alpha 255 ignores the colour's channels.
  bitmap->Fill(0x7F102030);
  // Each channel becomes 255 minus itself, 0x10 to 0xEF for example, while the destination alpha
  // 0x7F stays.
  drawer.FillRectangle(YRect{0, 0, 0, 0}, 0xFFABCDEF, kPaintInvert);
  EXPECT_EQ(bitmap->GetPixel(0, 0), 0x7FEFDFCFu);
}

// Alpha 0: Copy writes the colour with alpha 0, Overlay and Average write it into pixels of
// alpha 0, every other mode changes nothing.
TEST(FillRectangle, TransparentColourChangesOnlyWhatTheModesSay) {
  for (std::int32_t mode = 1; mode <= 26; ++mode) {
    std::unique_ptr<YBitmap> bitmap(MakeBitmap(2, 1, 0x80405060));
    // Same channels as the first pixel but alpha 0, the case in which Overlay and Average differ
    // from the other non-Copy modes.
    bitmap->SetPixel(1, 0, 0x00405060);
    YDrawerToYBitmap drawer(nullptr, nullptr, bitmap.get());
    drawer.FillRectangle(YRect{0, 0, 1, 0}, 0x00ABCDEF, mode);
    const bool copies = mode == kPaintCopy;
    const bool intoClear = copies || mode == kPaintOverlay || mode == kPaintAverage;
    EXPECT_EQ(bitmap->GetPixel(0, 0), copies ? 0x00ABCDEFu : 0x80405060u) << mode;
    EXPECT_EQ(bitmap->GetPixel(1, 0), intoClear ? 0x00ABCDEFu : 0x00405060u) << mode;
  }
}

TEST(Rectangle, OutlineCases) {
  std::unique_ptr<YBitmap> bitmap(MakeBitmap(12, 12, kBackground));
  YDrawerToYBitmap drawer(nullptr, nullptr, bitmap.get());
  // The same outline with corners in both orders. It spans 4 columns and 5 rows, so two rows of 4
  // plus two columns of 3 between them give 14 pixels.
  for (const YRect& rect : {YRect{2, 3, 5, 7}, YRect{5, 7, 2, 3}}) {
    bitmap->Fill(kBackground);
    drawer.Rectangle(rect, kProbe, kPaintCopy);
    const auto painted = Painted(*bitmap);
    EXPECT_EQ(painted.size(), 14u);
    for (const auto& [x, y] : painted) {
      EXPECT_TRUE(y == 3 || y == 7 || x == 2 || x == 5) << x << ',' << y;
      EXPECT_EQ(bitmap->GetPixel(x, y), kProbe);
    }
  }

  // A one-row rectangle blends its row twice; a two-row one each pixel once.
  bitmap->Fill(0xFFFFFFFF);
  // Top and bottom row coincide here, and both are painted. The next rectangle has two separate
  // rows and no interior, so its pixels stop at 126 (0x7E); the single pixel after it is again hit
  // twice and ends at 62 (0x3E).
  drawer.Rectangle(YRect{0, 0, 3, 0}, 0x80000000, kPaintAlphaBlend);
  EXPECT_EQ(bitmap->GetPixel(0, 0), 0xFF3E3E3Eu);  // 255 -> 126 -> 62
  drawer.Rectangle(YRect{0, 2, 3, 3}, 0x80000000, kPaintAlphaBlend);
  EXPECT_EQ(bitmap->GetPixel(1, 3), 0xFF7E7E7Eu);
  drawer.Rectangle(YRect{5, 5, 5, 5}, 0x80000000, kPaintAlphaBlend);
  EXPECT_EQ(bitmap->GetPixel(5, 5), 0xFF3E3E3Eu);

  // Partly clipped.
  bitmap->Fill(kBackground);
  drawer.SetClipRect(YRect{0, 0, 9, 9});
  // The left edge at -5 and the bottom edge at 20 fall outside the clip and must not be moved onto
  // its border. What remains is row 2 from x 0 to 5 and column 5 down to y 9.
  drawer.Rectangle(YRect{-5, 2, 5, 20}, kProbe, kPaintCopy);
  const auto painted = Painted(*bitmap);
  std::vector<std::pair<std::int32_t, std::int32_t>> expected;
  for (std::int32_t y = 2; y <= 9; ++y) {
    for (std::int32_t x = 0; x <= 5; ++x) {
      if (y == 2 || x == 5) expected.emplace_back(x, y);
    }
  }
  EXPECT_EQ(painted, expected);
}

TEST(Spans, EndsInEitherOrderAndClippedToTheClipRectangle) {
  std::unique_ptr<YBitmap> bitmap(MakeBitmap(10, 10, kBackground));
  bitmap->SetClipRect(YRect{1, 2, 8, 7});
  bitmap->PaintVerticalSpan<PaintBlend::Copy>(3, 100, -5, kProbe);
  auto painted = Painted(*bitmap);
  ASSERT_EQ(painted.size(), 6u);
  EXPECT_EQ(painted.front(), std::make_pair(3, 2));
  EXPECT_EQ(painted.back(), std::make_pair(3, 7));
  // Column 0 lies left of the clip and row 8 below it, so neither span adds a pixel.
  bitmap->PaintVerticalSpan<PaintBlend::Copy>(0, 0, 9, kProbe);
  bitmap->PaintHorizontalSpan<PaintBlend::Copy>(0, 8, 9, kProbe);
  EXPECT_EQ(Painted(*bitmap).size(), 6u);
  bitmap->PaintHorizontalSpan<PaintBlend::Copy>(9, 4, -3, kProbe);
  // The row covers x 1 to 8, eight pixels, but (3, 4) was already painted by the vertical span,
  // leaving seven new ones.
  EXPECT_EQ(Painted(*bitmap).size(), 6u + 7u);

  // DecContrast with opaque black flattens the run to 127.
  bitmap->Fill(0xFF10C0F0);
  bitmap->PaintHorizontalSpan<PaintBlend::DecContrast>(1, 4, 8, 0xFF000000);
  EXPECT_EQ(bitmap->GetPixel(5, 4), 0xFF7F7F7Fu);
}

// The reference of the family tests: the mode's blend, pixel by pixel, over the pixels the Copy
// probe shows, in the documented order (outline: top row, bottom row, left then right column).
using Visit = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Keeps duplicates on purpose: a one-row rectangle lists its row twice and a one-column rectangle
// lists its inner column pixels twice, so the reference blends them as often as the drawer does.
// Columns run from top + 1 to bottom - 1, which leaves the corners to the rows.
Visit OutlineVisits(YRect rect, const YRect& clip) {
  if (rect.left > rect.right) std::swap(rect.left, rect.right);
  if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
  Visit visits;
  // Clamped loop bounds limit the running coordinate only; this test also rejects a whole row or
  // column whose fixed coordinate is outside the clip.
  auto inside = [&](std::int64_t x, std::int64_t y) {
    return x >= clip.left && x <= clip.right && y >= clip.top && y <= clip.bottom;
  };
  for (std::int64_t y : {std::int64_t{rect.top}, std::int64_t{rect.bottom}}) {
    for (std::int64_t x = std::max<std::int64_t>(rect.left, clip.left); x <= std::min<std::int64_t>(rect.right, clip.right); ++x) {
      if (inside(x, y)) visits.emplace_back(x, y);
    }
  }
  for (std::int64_t x : {std::int64_t{rect.left}, std::int64_t{rect.right}}) {
    // Widening to 64 bits before the + 1 and - 1 keeps them from overflowing at the ends of the
    // 32-bit range.
    for (std::int64_t y = std::max<std::int64_t>(std::int64_t{rect.top} + 1, clip.top);
         y <= std::min<std::int64_t>(std::int64_t{rect.bottom} - 1, clip.bottom); ++y) {
      if (inside(x, y)) visits.emplace_back(x, y);
    }
  }
  return visits;
}

// Looks for the exact probe word, so the bitmap must have been painted with kProbe in Copy mode.
Visit FillVisits(const YBitmap& probe) {
  Visit visits;
  for (std::int32_t y = 0; y < probe.GetHeight(); ++y) {
    for (std::int32_t x = 0; x < probe.GetWidth(); ++x) {
      if (probe.GetPixel(x, y) == kProbe) visits.emplace_back(x, y);
    }
  }
  return visits;
}

// With outline set, the expected pixels come from OutlineVisits and are checked against the probe;
// otherwise the probe itself defines them, so the shape of a fill is not verified here.
// fillsThroughFillRect says that opaque AlphaBlend stores the whole colour word. The ASSERT macros
// leave this function only, which is why it returns void.
void ExpectFamilyConsistent(const std::function<void(YDrawer&, const YRect&, std::uint32_t, std::int32_t)>& paint,
                            bool outline, bool fillsThroughFillRect = false) {
  // In order: a plain rectangle, the same with swapped corners, a row and a column that overrun
  // the clip at both ends, a single pixel, and one wholly right of the clip, where nothing may
  // change.
  const YRect rects[] = {{3, 4, 20, 25}, {20, 25, 3, 4}, {-4, 10, 40, 10}, {7, -3, 7, 40}, {5, 5, 5, 5}, {30, 2, 31, 3}};
  const YRect clip{1, 2, 29, 28};
  std::uint32_t seed = 1;
  for (const YRect& rect : rects) {
    std::unique_ptr<YBitmap> probe(MakeBitmap(32, 32, kBackground));
    probe->SetClipRect(clip);
    YDrawerToYBitmap probeDrawer(nullptr, nullptr, probe.get());
    paint(probeDrawer, rect, kProbe, kPaintCopy);
    const Visit visits = outline ? OutlineVisits(rect, clip) : FillVisits(*probe);
    if (outline) {
      Visit seen = FillVisits(*probe);
      Visit unique = visits;
      // Sorts by y, then x, to match the row-by-row order of FillVisits, and drops repeats because
      // the probe cannot show that a pixel was painted twice.
      std::sort(unique.begin(), unique.end(), [](auto a, auto b) { return std::make_pair(a.second, a.first) < std::make_pair(b.second, b.first); });
      unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
      ASSERT_EQ(seen, unique) << rect.left << ',' << rect.top << ',' << rect.right << ',' << rect.bottom;
    }
    for (std::int32_t mode = 1; mode <= 26; ++mode) {
      for (std::uint32_t alpha : {0u, 128u, 255u}) {
        // The unsigned product wraps modulo 2^32 and the mask drops its top byte, so the channels
        // vary with the seed while alpha is exactly the value under test.
        const std::uint32_t color = alpha << 24 | ((seed * 2654435761u) & 0x00FFFFFF);
        std::unique_ptr<YBitmap> actual(new YBitmap(YSize{32, 32}));
        // The seed keeps counting across rectangles, modes and alphas, so combinations start from
        // different seeds, yet the sequence repeats on each run.
        FillRandomly(*actual, ++seed);
        actual->SetClipRect(clip);
        // Has to be copied before painting, so that both bitmaps start from the same pixels.
        YBitmap expected(*actual);
        actual->ClearChanged();
        YDrawerToYBitmap drawer(nullptr, nullptr, actual.get());
        paint(drawer, rect, color, mode);
        // Whatever writes a pixel marks the bitmap changed (the texture cache reads the flag).
        if (!visits.empty() && (alpha != 0 || mode == kPaintCopy)) {
          ASSERT_TRUE(actual->IsChanged()) << "mode " << mode;
        }
        const bool wholeWord = mode == kPaintCopy || (mode == kPaintAlphaBlend && alpha == 255 && fillsThroughFillRect);
        for (const auto& [x, y] : visits) {
          if (wholeWord) {
            expected.SetPixel(x, y, color);
            continue;
          }
          // Turns the run-time mode into a Blend type and applies it at full coverage, 255. Going
          // through visits in order, repeats included, makes the second blend of a pixel start
          // from the result of the first.
          PaintBlend::VisitPaintMode(mode, [&]<class Blend>() {
            PaintBlend::BlendCoverage<Blend>(color, expected, x, y, 255);
          });
        }
        const std::int64_t difference = FirstDifference(*actual, expected);
        ASSERT_EQ(difference, -1) << "mode " << mode << " alpha " << alpha << " rect " << rect.left << ','
                                  << rect.top << ',' << rect.right << ',' << rect.bottom << " pixel "
                                  << difference;
      }
    }
  }
}

TEST(FillRectangle, EveryModeAgreesWithItsBlend) {
  // The final true states that an opaque AlphaBlend fill replaces the destination alpha too; the
  // outline and span tests leave it false and expect the ordinary blend.
  ExpectFamilyConsistent([](YDrawer& d, const YRect& r, std::uint32_t c, std::int32_t m) { d.FillRectangle(r, c, m); },
                         false, true);
}

TEST(Rectangle, EveryModeAgreesWithItsBlend) {
  ExpectFamilyConsistent([](YDrawer& d, const YRect& r, std::uint32_t c, std::int32_t m) { d.Rectangle(r, c, m); },
                         true);
}

TEST(Spans, EveryModeAgreesWithItsBlend) {
  // A vertical span is a one-column outline's column twice less its ends: check it as a fill of
  // one column, and the horizontal one as a fill of one row.
  ExpectFamilyConsistent(
      [](YDrawer& d, const YRect& r, std::uint32_t c, std::int32_t m) {
        // The downcast holds because ExpectFamilyConsistent passes in a YDrawerToYBitmap with a
        // target. Painting on the bitmap directly still obeys the clip, which was set there.
        YBitmap& target = *static_cast<YDrawerToYBitmap&>(d).GetTarget();
        PaintBlend::VisitPaintMode(m, [&]<class Blend>() {
          // The ends are passed bottom first, so the plain rectangle tests descending order and
          // the swapped one ascending order. The horizontal span below does the same with right
          // and left.
          target.PaintVerticalSpan<Blend>(r.left, r.bottom, r.top, c);
        });
      },
      false);
  ExpectFamilyConsistent(
      [](YDrawer& d, const YRect& r, std::uint32_t c, std::int32_t m) {
        YBitmap& target = *static_cast<YDrawerToYBitmap&>(d).GetTarget();
        PaintBlend::VisitPaintMode(m, [&]<class Blend>() {
          target.PaintHorizontalSpan<Blend>(r.right, r.top, r.left, c);
        });
      },
      false);
}

// Extreme coordinates in every mode change nothing outside the clip rectangle; bad modes change
// nothing at all.
TEST(Rectangle, GuardFrameHoldsForExtremeCoordinates) {
  constexpr std::int32_t kWidth = 32;
  constexpr std::int32_t kHeight = 24;
  constexpr std::uint32_t kSentinel = 0xDEADBEEF;
  // Nine values per edge give 9^4 = 6561 rectangles, reversed ones included. Pairing INT32_MIN
  // with INT32_MAX yields extents that do not fit in 32 bits, and the values around kWidth probe
  // the bitmap's border.
  const std::int32_t values[] = {INT32_MIN, -(1 << 20), -1, 0, 5, kWidth - 1, kWidth, 1 << 20, INT32_MAX};
  std::unique_ptr<YBitmap> bitmap(MakeBitmap(kWidth, kHeight, kSentinel));
  // With inclusive edges this is columns 8 to 23 and rows 8 to 15, which leaves a frame 8 pixels
  // wide on each side.
  const YRect clip{8, 8, kWidth - 9, kHeight - 9};
  YDrawerToYBitmap drawer(nullptr, nullptr, bitmap.get());
  drawer.SetClipRect(clip);
  auto frameIntact = [&] {
    for (std::int32_t y = 0; y < kHeight; ++y) {
      for (std::int32_t x = 0; x < kWidth; ++x) {
        const bool inside = x >= clip.left && x <= clip.right && y >= clip.top && y <= clip.bottom;
        if (!inside && bitmap->GetPixel(x, y) != kSentinel) return false;
      }
    }
    return true;
  };
  for (std::int32_t left : values) {
    for (std::int32_t top : values) {
      for (std::int32_t right : values) {
        for (std::int32_t bottom : values) {
          const YRect rect{left, top, right, bottom};
          // The bitmap is not refilled between rectangles, so the inside of the clip holds earlier
          // paint and the bad modes need a fresh snapshot to compare with.
          const YBitmap before(*bitmap);
          // 0 and 27 are the immediate neighbours of the valid range 1 to 26.
          for (std::int32_t mode : {0, 27, -1, INT32_MIN}) {
            drawer.FillRectangle(rect, 0x80123456, mode);
            drawer.Rectangle(rect, 0x80123456, mode);
          }
          ASSERT_EQ(FirstDifference(*bitmap, before), -1);
          for (std::int32_t mode = 1; mode <= 26; ++mode) {
            // Adding at most 26 changes the lowest channel alone, so the alpha stays 0x80 in each
            // mode.
            drawer.FillRectangle(rect, 0x80123456 + static_cast<std::uint32_t>(mode), mode);
            drawer.Rectangle(rect, 0xFF654321, mode);
            bitmap->PaintVerticalSpan<PaintBlend::Invert>(left, top, bottom, 0xFF000000);
            bitmap->PaintHorizontalSpan<PaintBlend::Invert>(left, top, right, 0xFF000000);
          }
          // Runs once after all 26 modes, so a failure names the rectangle but not the mode or the
          // call that broke the frame.
          ASSERT_TRUE(frameIntact()) << left << ',' << top << ',' << right << ',' << bottom;
        }
      }
    }
  }
}

}  // namespace

}  // namespace rectangle_test
