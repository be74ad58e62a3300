#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "gui/drawing/drawer/Blends.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/ScanlineFill.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "tests/gui/drawing/drawer/DrawerTestSupport.h"
#include "tests/gui/drawing/drawer/PolygonReference.h"

namespace {

}  // namespace

inline void PrintTo(const YPoint& p, std::ostream* out) { *out << "(" << p.x << "," << p.y << ")"; }

namespace {

using Outline = std::vector<YPoint>;

// Filled in Add with blue 1 over black, so each pixel's blue counts how often it was painted.
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kCountingColor = 0xFF000001;

struct Canvas {
  explicit Canvas(std::int32_t width, std::int32_t height) : bitmap(YSize{width, height}) { bitmap.Fill(kBlack); }
  std::int32_t Count(std::int32_t x, std::int32_t y) const { return static_cast<std::int32_t>(bitmap.GetPixel(x, y) & 0xFF); }
  void Fill(const Outline& outline, YPoint offset = {}) {
    drawer.FillPolygon(std::span<const YPoint>(outline), kCountingColor, kPaintAdd, offset);
  }
  std::int32_t Painted() const {
    std::int32_t painted = 0;
    for (std::int32_t y = 0; y < bitmap.GetHeight(); ++y) {
      for (std::int32_t x = 0; x < bitmap.GetWidth(); ++x) painted += Count(x, y) != 0;
    }
    return painted;
  }
  YBitmap bitmap;
  YDrawerToYBitmap drawer{nullptr, nullptr, &bitmap};
};

// Every pixel painted at most once; the rows that are not slivers exactly as the reference; the
// sliver rows only within the outline's crossings on that row.
void ExpectMatchesReference(const Canvas& canvas, const Outline& outline, const char* what) {
  const YRect clip = canvas.bitmap.GetClipRect();
  for (std::int32_t y = 0; y < canvas.bitmap.GetHeight(); ++y) {
    const bool inClipRows = y >= clip.top && y <= clip.bottom;
    const bool sliver = PolygonReference::IsSliverRow(outline, y);
    double least = 1e300, greatest = -1e300;
    for (const auto& crossing : PolygonReference::Crossings(outline, y)) {
      least = std::min(least, crossing.Value());
      greatest = std::max(greatest, crossing.Value());
    }
    // Horizontal sides lie on their row between their corners.
    for (const YPoint& p : outline) {
      if (p.y != y) continue;
      least = std::min<double>(least, p.x);
      greatest = std::max<double>(greatest, p.x);
    }
    for (std::int32_t x = 0; x < canvas.bitmap.GetWidth(); ++x) {
      const std::int32_t count = canvas.Count(x, y);
      ASSERT_LE(count, 1) << what << ": painted twice at " << x << "," << y;
      const bool inClip = inClipRows && x >= clip.left && x <= clip.right;
      if (!inClip) {
        ASSERT_EQ(count, 0) << what << ": outside the clip at " << x << "," << y;
      } else if (!sliver) {
        ASSERT_EQ(count == 1, PolygonReference::Covers(outline, x, y)) << what << ": at " << x << "," << y;
      } else if (count == 1) {
        ASSERT_TRUE(x >= std::floor(least) && x <= std::ceil(greatest))
            << what << ": sliver at " << x << "," << y << " of " << testing::PrintToString(outline);
      }
    }
  }
}

Outline ConvexHull(std::vector<YPoint> points) {
  std::sort(points.begin(), points.end(), [](YPoint a, YPoint b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto turn = [](YPoint o, YPoint a, YPoint b) {
    return std::int64_t{a.x - o.x} * (b.y - o.y) - std::int64_t{a.y - o.y} * (b.x - o.x);
  };
  Outline hull(2 * points.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && turn(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  hull.resize(k - 1);
  return hull;
}

Outline RandomPoints(std::mt19937& random, std::size_t count, std::int32_t low, std::int32_t high) {
  std::uniform_int_distribution<std::int32_t> coordinate(low, high);
  Outline points(count);
  for (YPoint& p : points) p = YPoint{coordinate(random), coordinate(random)};
  return points;
}

// Convex outlines: each row is one span, whose ends the filler finds exactly; a row too thin to
// hold a pixel centre still gets one pixel, at its rounded-up left crossing.
TEST(ScanlineFill, ConvexPolygonsMatchTheExactRasteriser) {
  std::mt19937 random(1);
  for (int i = 0; i < 150; ++i) {
    Outline hull = ConvexHull(RandomPoints(random, 3 + random() % 12, -6, 45));
    if (hull.size() < 3) continue;
    if (i % 2 != 0) std::reverse(hull.begin(), hull.end());
    Canvas canvas(40, 40);
    canvas.bitmap.SetClipRect(YRect{2, 3, 37, 36});
    canvas.Fill(hull);
    const YRect clip = canvas.bitmap.GetClipRect();
    for (std::int32_t y = clip.top; y <= clip.bottom; ++y) {
      std::vector<std::int32_t> reference, filled;
      for (std::int32_t x = clip.left; x <= clip.right; ++x) {
        if (PolygonReference::Covers(hull, x, y)) reference.push_back(x);
        ASSERT_LE(canvas.Count(x, y), 1);
        if (canvas.Count(x, y) == 1) filled.push_back(x);
      }
      const auto crossings = PolygonReference::Crossings(hull, y);
      if (!reference.empty() || crossings.empty()) {
        ASSERT_EQ(filled, reference) << "polygon " << i << " row " << y;
        continue;
      }
      // No pixel centre inside: the one pixel at the left crossing rounded up, when in the clip.
      PolygonReference::Wide left = crossings[0].numerator, denominator = crossings[0].denominator;
      for (const auto& c : crossings) {
        if (c.numerator * denominator < left * c.denominator) left = c.numerator, denominator = c.denominator;
      }
      const auto ceiling = static_cast<std::int32_t>(left >= 0 ? (left + denominator - 1) / denominator : left / denominator);
      if (ceiling < clip.left || ceiling > clip.right) {
        ASSERT_TRUE(filled.empty());
      } else {
        ASSERT_EQ(filled, std::vector<std::int32_t>{ceiling}) << "polygon " << i << " row " << y;
      }
    }
    ExpectMatchesReference(canvas, hull, "convex");
  }
}

// Self-intersecting stars by the non-zero rule, regions wound twice included.
TEST(ScanlineFill, StarsFollowTheNonZeroRule) {
  std::mt19937 random(2);
  for (int i = 0; i < 150; ++i) {
    const Outline star = RandomPoints(random, 3 + random() % 10, -8, 48);
    Canvas canvas(40, 40);
    canvas.bitmap.SetClipRect(YRect{1, 2, 38, 37});
    canvas.Fill(star);
    ExpectMatchesReference(canvas, star, "star");
  }
}

// Filling is clip-invariant: painting in tiles, as a partial repaint does, gives the picture of
// one whole fill, also where the row walk starts at a tile's top instead of the outline's.
TEST(ScanlineFill, TilesFillLikeTheWhole) {
  std::mt19937 random(6);
  for (int i = 0; i < 400; ++i) {
    const Outline star = RandomPoints(random, 3 + random() % 12, -10, 50);
    Canvas whole(40, 40), tiled(40, 40);
    whole.Fill(star);
    const std::int32_t splitX = 1 + static_cast<std::int32_t>(random() % 38);
    const std::int32_t splitY = 1 + static_cast<std::int32_t>(random() % 38);
    for (const YRect& tile : {YRect{0, 0, splitX - 1, splitY - 1}, YRect{splitX, 0, 39, splitY - 1},
                              YRect{0, splitY, splitX - 1, 39}, YRect{splitX, splitY, 39, 39}}) {
      tiled.bitmap.SetClipRect(tile);
      tiled.Fill(star);
    }
    ASSERT_EQ(FirstDifference(whole.bitmap, tiled.bitmap), -1) << "star " << i;
  }
}

struct NamedCase {
  const char* name;
  Outline outline;
  std::int32_t painted;
};

TEST(ScanlineFill, NamedShapes) {
  const NamedCase cases[] = {
      {"triangle", {{0, 0}, {10, 0}, {0, 10}}, 66},
      {"two-row rectangle", {{0, 0}, {5, 0}, {5, 1}, {0, 1}}, 12},
      {"square", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 25},
      {"vertical zero area", {{5, 0}, {5, 10}, {5, 5}}, 11},
      {"diagonal zero area", {{0, 0}, {10, 10}, {5, 5}}, 11},
      {"two points", {{3, 1}, {7, 9}}, 9},
      {"one row", {{0, 4}, {9, 4}, {3, 4}}, 0},
      {"one point", {{4, 4}}, 0},
      {"none", {}, 0},
  };
  for (const NamedCase& c : cases) {
    Canvas canvas(16, 16);
    canvas.Fill(c.outline);
    EXPECT_EQ(canvas.Painted(), c.painted) << c.name;
    ExpectMatchesReference(canvas, c.outline, c.name);
  }
  Canvas triangle(16, 16);
  triangle.drawer.FillTriangle(YPoint{0, 0}, YPoint{10, 0}, YPoint{0, 10}, kCountingColor, kPaintAdd);
  for (std::int32_t r = 0; r <= 10; ++r) {
    for (std::int32_t x = 0; x < 16; ++x) ASSERT_EQ(triangle.Count(x, r), x <= 10 - r ? 1 : 0) << x << "," << r;
  }
  Canvas diagonal(16, 16);
  diagonal.drawer.FillTriangle(YPoint{0, 0}, YPoint{10, 10}, YPoint{5, 5}, kCountingColor, kPaintAdd);
  for (std::int32_t y = 0; y <= 10; ++y) EXPECT_EQ(diagonal.Count(y, y), 1);
  EXPECT_EQ(diagonal.Painted(), 11);
  // Both turning senses fill alike, and equal points add no side.
  Canvas turned(16, 16), doubled(16, 16);
  turned.drawer.FillTriangle(YPoint{0, 10}, YPoint{10, 0}, YPoint{0, 0}, kCountingColor, kPaintAdd);
  doubled.drawer.FillTriangle(YPoint{3, 2}, YPoint{3, 2}, YPoint{8, 12}, kCountingColor, kPaintAdd);
  EXPECT_EQ(FirstDifference(turned.bitmap, triangle.bitmap), -1);
  EXPECT_EQ(doubled.Painted(), 11);
}

// A sliver whose left crossing rounds up past its right one still gets one pixel per row.
TEST(ScanlineFill, SliversKeepOnePixelPerRow) {
  Canvas canvas(16, 16);
  canvas.Fill(Outline{{1, 0}, {2, 10}, {1, 10}});  // under a pixel wide below row 0
  for (std::int32_t y = 0; y <= 10; ++y) {
    std::int32_t inRow = 0;
    for (std::int32_t x = 0; x < 16; ++x) inRow += canvas.Count(x, y);
    EXPECT_GE(inRow, 1) << y;
  }
}

// On row 17 a span closes at the vertex (32, 17), where a second span of the touching sides opens
// and closes again: that span's one pixel was painted by the first, so it adds none; the pixel
// beyond the outline, (33, 17), stays untouched.
TEST(ScanlineFill, ATouchingSpanAddsNoPixelBeyondTheOutline) {
  const Outline star{{8, 37}, {37, 48}, {32, 17}, {4, 18}, {3, 45}, {10, 16},
                     {32, 17}, {27, 46}, {21, 20}, {-2, -1}, {5, 45}, {30, 20}};
  Canvas canvas(40, 40);
  canvas.Fill(star);
  for (std::int32_t x = 18; x <= 32; ++x) EXPECT_EQ(canvas.Count(x, 17), 1) << x;
  EXPECT_EQ(canvas.Count(33, 17), 0);
  EXPECT_FALSE(PolygonReference::Covers(star, 33, 17));
}

// The table is sorted in place and its order of arrival does not matter, also beyond the stack's
// sort scratch (8534 edges and more).
TEST(ScanlineFill, UnsortedAndLargeTablesFillAlike) {
  std::mt19937 random(4);
  for (const std::size_t corners : {std::size_t{9}, std::size_t{9000}}) {
    const Outline star = RandomPoints(random, corners, 0, 63);
    YPolygonEdgeTable table;
    for (std::size_t i = 0; i < star.size(); ++i) AppendPolygonEdge(table, star[(i + star.size() - 1) % star.size()], star[i]);
    YPolygonEdgeTable shuffled(table);
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    Canvas inOrder(64, 64), outOfOrder(64, 64);
    ScanlineFillKernel<PaintBlend::Add>(inOrder.bitmap, table, kCountingColor);
    ScanlineFillKernel<PaintBlend::Add>(outOfOrder.bitmap, shuffled, kCountingColor);
    EXPECT_EQ(FirstDifference(inOrder.bitmap, outOfOrder.bitmap), -1) << corners;
    for (std::int32_t i = 1; i < shuffled.GetCount(); ++i) {
      const YPolygonEdge& a = shuffled.GetItems()[i - 1];
      const YPolygonEdge& b = shuffled.GetItems()[i];
      ASSERT_TRUE(a.yTop < b.yTop || (a.yTop == b.yTop && a.xFixed <= b.xFixed));
    }
  }
  // A rectangle whose sides are cut into 9000 collinear pieces fills like the four corners.
  Outline pieces;
  for (std::int32_t y = 0; y <= 4500; ++y) pieces.push_back(YPoint{2, y});
  for (std::int32_t y = 4500; y >= 0; --y) pieces.push_back(YPoint{9, y});
  Canvas cut(12, 4502), whole(12, 4502);
  cut.Fill(pieces);
  whole.Fill(Outline{{2, 0}, {2, 4500}, {9, 4500}, {9, 0}});
  EXPECT_EQ(whole.Painted(), 8 * 4501);
  EXPECT_EQ(FirstDifference(cut.bitmap, whole.bitmap), -1);
}

// The builders always close their outlines; a table that does not (its weights never add up to
// zero) is a builder's fault: debug builds stop on it, others end the row at the list's end.
TEST(ScanlineFill, AnOpenOutlineStopsAtTheEndOfTheList) {
  YPolygonEdgeTable table;
  AppendPolygonEdge(table, YPoint{2, 2}, YPoint{4, 12});
  AppendPolygonEdge(table, YPoint{10, 2}, YPoint{12, 12});
  AppendPolygonEdge(table, YPoint{6, 12}, YPoint{6, 2});
  Canvas canvas(16, 16);
  EXPECT_DEBUG_DEATH(ScanlineFillKernel<PaintBlend::Add>(canvas.bitmap, table, kCountingColor), "");
  for (std::int32_t y = 0; y < 16; ++y) {
    for (std::int32_t x = 0; x < 16; ++x) ASSERT_LE(canvas.Count(x, y), 1);
  }
}

// Outlines far beyond the bitmap: the walk starts at the clip's top row and spans beyond 16.16's
// integer range are exact. Finishing at all is part of the test: rows are not walked one by one.
TEST(ScanlineFill, HugeCoordinatesPaintOnlyInsideTheClip) {
  const Outline cases[] = {
      {{-1000000, -2000000000}, {1000000, -2000000000}, {40, 60}},
      {{-1000000, -2000000000}, {1000000, 2000000000}, {1000000, -2000000000}},
      {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN + 5}, {0, INT_MAX}},
      {{-100000, 30}, {100000, 20}, {100000, 70}, {-100000, 40}},
      {{INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}, {30, INT_MIN}},
  };
  for (const Outline& outline : cases) {
    Canvas canvas(96, 96);
    canvas.bitmap.SetClipRect(YRect{16, 16, 79, 79});
    canvas.Fill(outline);
    EXPECT_GT(canvas.Painted(), 0) << outline[0].x << "," << outline[0].y;
    ExpectMatchesReference(canvas, outline, "huge");
  }
}

TEST(ScanlineFill, EmptyAndOutlyingClipsPaintNothing) {
  const Outline square{{2, 2}, {12, 2}, {12, 12}, {2, 12}};
  const YRect clips[] = {{0, 0, -1, -1}, {13, 0, 15, 15}, {0, 13, 15, 15}, {0, 0, 1, 15}};
  for (const YRect& clip : clips) {
    Canvas canvas(16, 16);
    canvas.bitmap.SetClipRect(clip);
    canvas.Fill(square);
    EXPECT_EQ(canvas.Painted(), 0);
  }
}

// Every mode blends each covered pixel once, at the colour's own alpha, the row kernels of some
// modes included.
TEST(ScanlineFill, EveryModeBlendsTheCoveredPixels) {
  const Outline star{{1, 1}, {30, 8}, {4, 20}, {20, 0}, {26, 22}};
  Canvas probe(32, 24);
  probe.Fill(star);
  for (std::uint32_t color : {0xFF30A0F0u, 0x9030A0F0u, 0x0030A0F0u}) {
    for (std::int32_t mode = 1; mode <= 26; ++mode) {
      YBitmap drawn(YSize{32, 24});
      FillRandomly(drawn, 21);
      YBitmap expected(drawn);
      YDrawerToYBitmap(nullptr, nullptr, &drawn).FillPolygon(std::span<const YPoint>(star), color, mode, YPoint{});
      PaintBlend::VisitPaintMode(mode, [&]<class Blend>() {
        for (std::int32_t y = 0; y < 24; ++y) {
          for (std::int32_t x = 0; x < 32; ++x) {
            if (probe.Count(x, y) == 1) Blend::Apply(YBitmapWriter(expected).Pixels()[y * 32 + x], color, color >> 24);
          }
        }
      });
      ASSERT_EQ(FirstDifference(drawn, expected), -1) << "mode " << mode << " colour " << std::hex << color;
    }
  }
  Canvas none(32, 24);
  for (std::int32_t mode : {0, 27, -1}) none.drawer.FillPolygon(std::span<const YPoint>(star), kCountingColor, mode, YPoint{});
  EXPECT_EQ(none.Painted(), 0);
}

// ---- The builders

TEST(FillPolygon, DoublePointsAreTruncatedAfterTheOffset) {
  const YPointF square[] = {{0.5, 0.5}, {4.9, 0.2}, {4.9, 4.9}, {0.5, 4.9}};
  Canvas fromDoubles(24, 32), fromIntegers(24, 32);
  fromDoubles.drawer.FillPolygon(std::span<const YPointF>(square), kCountingColor, kPaintAdd, YPoint{10, 20});
  fromIntegers.Fill(Outline{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, YPoint{10, 20});
  EXPECT_EQ(fromIntegers.Painted(), 25);
  EXPECT_EQ(FirstDifference(fromDoubles.bitmap, fromIntegers.bitmap), -1);

  // (-0.5, 2.99) becomes (0, 2), and with the offset (10, 10) it becomes (9, 12).
  const YPointF corner[] = {{-0.5, 2.99}, {6, 2}, {6, 8}};
  Canvas a(24, 24), b(24, 24), c(24, 24), d(24, 24);
  a.drawer.FillPolygon(std::span<const YPointF>(corner), kCountingColor, kPaintAdd, YPoint{});
  b.Fill(Outline{{0, 2}, {6, 2}, {6, 8}});
  c.drawer.FillPolygon(std::span<const YPointF>(corner), kCountingColor, kPaintAdd, YPoint{10, 10});
  d.Fill(Outline{{9, 12}, {16, 12}, {16, 18}});
  EXPECT_EQ(FirstDifference(a.bitmap, b.bitmap), -1);
  EXPECT_EQ(FirstDifference(c.bitmap, d.bitmap), -1);
}

// A point that is not a finite int32 after the offset makes the call draw nothing.
TEST(FillPolygon, DoublePointsOutsideTheIntegerPlaneDrawNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const YPointF bad[] = {{nan, 3}, {3, inf}, {-inf, 3}, {3e9, 3}, {3, -2147483650.0}, {2147483647.0, 3}};
  for (const YPointF& point : bad) {
    const YPointF outline[] = {{1, 1}, {14, 2}, point, {2, 14}};
    Canvas canvas(16, 16);
    canvas.drawer.FillPolygon(std::span<const YPointF>(outline), kCountingColor, kPaintAdd, YPoint{1, 1});
    EXPECT_EQ(canvas.Painted(), 0) << point.x << "," << point.y;
  }
  // Within the range after the offset: drawn.
  const YPointF edge[] = {{1, 1}, {2147483646.0, 1}, {1, 14}};
  Canvas canvas(16, 16);
  canvas.drawer.FillPolygon(std::span<const YPointF>(edge), kCountingColor, kPaintAdd, YPoint{1, 0});
  EXPECT_GT(canvas.Painted(), 0);
}

// The integer offset wraps like 32-bit arithmetic; whatever results is clipped.
TEST(FillPolygon, IntegerOffsetsWrap) {
  Canvas wrapped(16, 16), plain(16, 16);
  wrapped.Fill(Outline{{INT_MIN + 2, 2}, {INT_MIN + 12, 2}, {INT_MIN + 2, 12}}, YPoint{INT_MAX, 0});
  plain.Fill(Outline{{1, 2}, {11, 2}, {1, 12}});
  EXPECT_EQ(FirstDifference(wrapped.bitmap, plain.bitmap), -1);
  Canvas triangle(16, 16);
  triangle.drawer.FillTriangle(YPoint{INT_MIN, INT_MIN}, YPoint{INT_MAX, 0}, YPoint{0, INT_MAX}, kCountingColor, kPaintAdd);
  ExpectMatchesReference(triangle, Outline{{INT_MIN, INT_MIN}, {INT_MAX, 0}, {0, INT_MAX}}, "extreme triangle");
}

// cairo without anti-aliasing samples pixel centres at (x + 0.5, y + 0.5): moved by half a pixel,
// its fill may differ from ours only at pixels within a pixel of the outline.
TEST(ScanlineFill, AgreesWithCairoAwayFromTheOutline) {
  constexpr std::int32_t kSize = 64;
  std::mt19937 random(9);
  for (int i = 0; i < 60; ++i) {
    const Outline star = RandomPoints(random, 3 + random() % 9, -4, kSize + 4);
    Canvas canvas(kSize, kSize);
    canvas.Fill(star);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kSize, kSize);
    cairo_t* context = cairo_create(surface);
    cairo_set_antialias(context, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(context, CAIRO_FILL_RULE_WINDING);
    for (const YPoint& p : star) cairo_line_to(context, p.x + 0.5, p.y + 0.5);
    cairo_close_path(context);
    cairo_fill(context);
    cairo_surface_flush(surface);
    const unsigned char* mask = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    auto nearOutline = [&](std::int32_t x, std::int32_t y) {
      for (std::size_t k = 0; k < star.size(); ++k) {
        const YPoint a = star[k], b = star[(k + 1) % star.size()];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length2 = dx * dx + dy * dy;
        const double t = length2 == 0 ? 0 : std::clamp(((x - a.x) * dx + (y - a.y) * dy) / length2, 0.0, 1.0);
        if (std::hypot(a.x + t * dx - x, a.y + t * dy - y) <= 1.0) return true;
      }
      return false;
    };
    for (std::int32_t y = 0; y < kSize; ++y) {
      for (std::int32_t x = 0; x < kSize; ++x) {
        const bool ours = canvas.Count(x, y) != 0;
        const bool theirs = mask[y * stride + x] != 0;
        if (ours != theirs) {
          ASSERT_TRUE(nearOutline(x, y)) << "star " << i << " at " << x << "," << y;
        }
      }
    }
    cairo_destroy(context);
    cairo_surface_destroy(surface);
  }
}

}  // namespace
