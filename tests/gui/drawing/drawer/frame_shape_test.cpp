/*
 * These tests pin down how PaintShape breaks a frame shape into drawer calls, and how YClipScope
 * narrows a drawer's clip rectangle and gives it back. Most of them paint on a RecordingDrawer,
 * which lists the calls it gets as text, and compare that list with a hand-written one, so the
 * order of the calls counts as much as their arguments. The shapes come from one builder whose
 * border and fill differ in colour and mode, which lets each recorded call be traced to its
 * source. The last test paints on a real bitmap instead, because there the pixels outside the clip
 * are what matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YClipScope.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/drawer/YFrameShape.h"
#include "gui/drawing/images/YBitmap.h"
#include "tests/support/RecordingDrawer.h"

namespace frame_shape_test {

namespace {

constexpr std::uint32_t kBorder = 0xFF0000AA;
constexpr std::uint32_t kFill = 0xFF00AA00;
constexpr std::uint32_t kSecond = 0x80AA0000;

// The default second colour equals the fill colour, which gives a plain FillRectangle fill. A test
// that passes another second colour, such as kSecond, gets FillRectangleGradient calls wherever
// the path uses the fill's gradient.
YFrameShape ShapeOf(YRect rect, std::int32_t cornerType, std::int32_t width, std::int32_t cornerSize,
                    std::uint32_t secondFill = kFill, std::int32_t gradientType = kGradientVertical) {
  YFrameShape shape;
  shape.rect = rect;
  shape.borderMode = 5;
  shape.fillMode = 7;
  shape.borderWidth = width;
  shape.cornerSize = cornerSize;
  shape.borderColor = kBorder;
  shape.fillColor = kFill;
  shape.secondFillColor = secondFill;
  shape.gradientType = gradientType;
  shape.cornerType = cornerType;
  return shape;
}

// Each shape gets a fresh recorder, so no calls carry over and the clip starts at the recorder's
// own (0,0,99,49), the rectangle that the exterior corner cases expect to see set back.
std::vector<std::string> Calls(const YFrameShape& shape) {
  RecordingDrawer drawer;
  drawer.PaintShape(shape);
  return drawer.calls;
}

// Border calls are in mode 5 and colour 0xff0000aa, fill calls in mode 7 and 0xff00aa00.
std::string B(const char* rect) { return std::string("FillRectangle ") + rect + " 0xff0000aa 5"; }
std::string F(const char* rect) { return std::string("FillRectangle ") + rect + " 0xff00aa00 7"; }

// Rectangles include their right and bottom edges, so (0,0,19,9) is 20 by 10 pixels. With border
// width 3 the fill is (3,3,16,6), the side strips run the full height and the top and bottom
// strips span columns 3 to 16 between them. No pixel is painted twice, which would show in a
// blending mode.
TEST(PaintShape, WorkedExamplesAsCallLists) {
  struct Case {
    std::string name;
    YFrameShape shape;
    std::vector<std::string> expected;
  };
  // The second fill colour is opaque here while the border and first fill colours have alpha 0, so
  // the empty list shows that a visible second colour alone does not cause any painting.
  YFrameShape invisible = ShapeOf({0, 0, 19, 9}, kCornerNormal, 3, 0, 0xFF123456);
  invisible.borderColor = 0x00FFFFFF;
  invisible.fillColor = 0x00FFFFFF;
  // In the exterior round case with w 4, each disc is centred w pixels in from its corner, (10 +
  // 4, 10 + 4) = (14,14), and clipped to the 4 by 4 corner square. The old clip must return before
  // the straight strips, which lie outside those squares. In the double gradient the inner rows 3
  // to 6 split at (3 + 6) / 2 = 4, giving rows 3 to 4 and 5 to 6 with the colours swapped in the
  // second half.
  const std::vector<Case> cases = {
      {"border and fill transparent", invisible, {}},
      {"Normal, w 3", ShapeOf({0, 0, 19, 9}, kCornerNormal, 3, 0),
       {F("(3,3,16,6)"), B("(0,0,2,9)"), B("(17,0,19,9)"), B("(3,0,16,2)"), B("(3,7,16,9)")}},
      {"Normal, w 1", ShapeOf({0, 0, 19, 9}, kCornerNormal, 1, 0),
       {F("(1,1,18,8)"), "Rectangle (0,0,19,9) 0xff0000aa 5"}},
      {"Normal, w 0: the fill not moved in", ShapeOf({0, 0, 19, 9}, kCornerNormal, 0, 0),
       {F("(0,0,19,9)"), "Rectangle (0,0,19,9) 0xff0000aa 5"}},
      {"Round left line, w 2", ShapeOf({0, 0, 19, 9}, kCornerRoundLeftLine, 2, 0), {F("(2,2,17,7)"), B("(0,2,1,7)")}},
      {"Round, c 0: as Normal", ShapeOf({0, 0, 19, 9}, kCornerRound, 3, 0),
       {F("(3,3,16,6)"), B("(0,0,2,9)"), B("(17,0,19,9)"), B("(3,0,16,2)"), B("(3,7,16,9)")}},
      {"Round, c 4: the whole rectangle, w and the gradient unused",
       ShapeOf({0, 0, 19, 9}, kCornerRound, 3, 4, kSecond),
       {"FillRoundRectangle (0,0,19,9) 4 0xff00aa00 7", "RoundRectangle (0,0,19,9) 4 0xff0000aa 5"}},
      {"Triangle, c 3, w 1", ShapeOf({0, 0, 9, 9}, kCornerTriangle, 1, 3),
       {"FillPolygon [(0,3)(0,6)(3,9)(6,9)(9,6)(9,3)(6,0)(3,0)] 0xff00aa00 7 (0,0)",
        "PolyLine [(0,3)(0,6)(3,9)(6,9)(9,6)(9,3)(6,0)(3,0)(0,3)] pen(ff0000aa,1,5) (0,0)"}},
      {"Triangle, w = c = 3: the moved-in fill, no border", ShapeOf({0, 0, 9, 9}, kCornerTriangle, 3, 3),
       {F("(3,3,6,6)")}},
      {"Triangle, w 2, c 4", ShapeOf({0, 0, 19, 9}, kCornerTriangle, 2, 4),
       {"FillPolygon [(2,4)(2,5)(4,7)(15,7)(18,5)(18,4)(15,1)(4,1)] 0xff00aa00 7 (0,0)",
        "FillPolygon [(0,4)(2,4)(5,2)(5,0)] 0xff0000aa 5 (0,0)",
        "FillPolygon [(0,4)(2,4)(5,7)(5,9)] 0xff0000aa 5 (0,0)",
        "FillPolygon [(19,4)(17,4)(15,7)(15,9)] 0xff0000aa 5 (0,0)",
        "FillPolygon [(19,4)(17,4)(15,2)(15,0)] 0xff0000aa 5 (0,0)", B("(0,5,1,4)"), B("(18,5,19,4)"),
        B("(5,0,14,1)"), B("(5,8,14,9)")}},
      {"Triangle exterior, w 3", ShapeOf({0, 0, 19, 9}, kCornerTriangleExterior, 3, 0),
       {F("(3,3,16,6)"), "GetClipRect", B("(2,0,16,0)"), B("(2,9,16,9)"), B("(1,1,17,1)"), B("(1,8,17,8)"),
        B("(0,2,18,2)"), B("(0,7,18,7)"), B("(0,3,2,6)"), B("(17,3,19,6)")}},
      {"Round exterior, w 4", ShapeOf({10, 10, 29, 29}, kCornerRoundExterior, 4, 0),
       {F("(14,14,25,25)"), "GetClipRect", "SetClipRect (10,10,13,13)", "FillCircle (14,14) 4 0xff0000aa 5",
        "SetClipRect (10,26,13,29)", "FillCircle (14,25) 4 0xff0000aa 5", "SetClipRect (26,26,29,29)",
        "FillCircle (25,25) 4 0xff0000aa 5", "SetClipRect (26,10,29,13)", "FillCircle (25,14) 4 0xff0000aa 5",
        "SetClipRect (0,0,99,49)", B("(10,14,13,25)"), B("(26,14,29,25)"), B("(14,10,25,13)"), B("(14,26,25,29)")}},
      // The lower corners lie below the drawer's clip: their scope is empty and their discs skipped.
      {"Round exterior beyond the clip", ShapeOf({10, 40, 29, 59}, kCornerRoundExterior, 4, 0),
       {F("(14,44,25,55)"), "GetClipRect", "SetClipRect (10,40,13,43)", "FillCircle (14,44) 4 0xff0000aa 5",
        "SetClipRect (26,40,29,43)", "FillCircle (25,44) 4 0xff0000aa 5", "SetClipRect (0,0,99,49)",
        B("(10,44,13,55)"), B("(26,44,29,55)"), B("(14,40,25,43)"), B("(14,56,25,59)")}},
      {"gradient type 8: no fill", ShapeOf({0, 0, 19, 9}, kCornerNormal, 3, 0, kSecond, 8),
       {B("(0,0,2,9)"), B("(17,0,19,9)"), B("(3,0,16,2)"), B("(3,7,16,9)")}},
      {"Vertical double fill", ShapeOf({0, 0, 19, 9}, kCornerNormal, 3, 0, kSecond, kGradientVerticalDouble),
       {"FillRectangleGradient (3,3,16,4) 0xff00aa00 0x80aa0000 2 7",
        "FillRectangleGradient (3,5,16,6) 0x80aa0000 0xff00aa00 2 7", B("(0,0,2,9)"), B("(17,0,19,9)"),
        B("(3,0,16,2)"), B("(3,7,16,9)")}},
  };
  for (const Case& c : cases) EXPECT_EQ(Calls(c.shape), c.expected) << c.name;
}

// Which operations each corner type makes, for border widths 0, 1 and 3 and corner sizes 0, 3
// and 4, with a plain and with a gradient fill ("Fill" stands for the fill's operation).
TEST(PaintShape, PathsOfEveryCornerType) {
  // A row applies when its type, width class and corner size all match. It lists operation names
  // without arguments, since the arguments are covered by the worked examples.
  struct Row {
    std::int32_t type;
    const char* widths;  // "thin" (0 and 1), "wide" (3) or "any"
    const char* sizes;   // "0", "3", "4", "3 4" or "any"
    const char* operations;
  };
  const char* kFrame = "Fill FillRectangle FillRectangle FillRectangle FillRectangle";
  // For the triangle type the width and corner size act together: with w 3, corner size 3 leaves
  // just the fill, while corner size 4 adds four border polygons and four strips.
  const Row rows[] = {
      {kCornerNormal, "thin", "any", "Fill Rectangle"},
      {kCornerNormal, "wide", "any", kFrame},
      {kCornerRound, "thin", "0", "Fill Rectangle"},
      {kCornerRound, "wide", "0", kFrame},
      {kCornerRound, "any", "3 4", "FillRoundRectangle RoundRectangle"},
      {kCornerRoundExterior, "thin", "any", "Fill Rectangle"},
      {kCornerRoundExterior, "wide", "any",
       "Fill GetClipRect SetClipRect FillCircle SetClipRect FillCircle SetClipRect FillCircle SetClipRect FillCircle "
       "SetClipRect FillRectangle FillRectangle FillRectangle FillRectangle"},
      {kCornerRoundLeftLine, "any", "any", "Fill FillRectangle"},
      {kCornerRoundRightLine, "any", "any", "Fill FillRectangle"},
      {kCornerRoundLeftRightLine, "any", "any", "Fill FillRectangle FillRectangle"},
      {kCornerRoundTopLine, "any", "any", "Fill FillRectangle"},
      {kCornerRoundBottomLine, "any", "any", "Fill FillRectangle"},
      {kCornerRoundTopBottomLine, "any", "any", "Fill FillRectangle FillRectangle"},
      {kCornerTriangle, "thin", "0", "Fill Rectangle"},
      {kCornerTriangle, "wide", "0", kFrame},
      {kCornerTriangle, "thin", "3 4", "FillPolygon PolyLine"},
      {kCornerTriangle, "wide", "3", "Fill"},
      {kCornerTriangle, "wide", "4",
       "FillPolygon FillPolygon FillPolygon FillPolygon FillPolygon FillRectangle FillRectangle FillRectangle "
       "FillRectangle"},
      {kCornerTriangleExterior, "thin", "any", "Fill Rectangle"},
      {kCornerTriangleExterior, "wide", "any",
       "Fill GetClipRect FillRectangle FillRectangle FillRectangle FillRectangle FillRectangle FillRectangle "
       "FillRectangle FillRectangle"},
      // Unknown types take the wide-border path without a border, or the rectangle path.
      {11, "thin", "any", "Fill Rectangle"},
      {11, "wide", "any", "Fill"},
      {-1, "wide", "any", "Fill"},
  };
  // The flag picks how the value is read: as a width class, or as a number in a list. The spaces
  // added on both sides make the search match whole numbers, so 4 is found in "3 4" but would not
  // be found in "14".
  auto matches = [](const char* set, std::int32_t value, bool width) {
    const std::string s = set;
    if (s == "any") return true;
    if (width) return s == (value <= 1 ? "thin" : "wide");
    return (" " + s + " ").find(" " + std::to_string(value) + " ") != std::string::npos;
  };
  for (const std::int32_t type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -1}) {
    for (const std::int32_t w : {0, 1, 3}) {
      for (const std::int32_t c : {0, 3, 4}) {
        const Row* found = nullptr;
        for (const Row& row : rows) {
          if (row.type == type && matches(row.widths, w, true) && matches(row.sizes, c, false)) {
            // Rows must not overlap, otherwise the expected result would depend on the order of
            // the table.
            ASSERT_EQ(found, nullptr) << "two rows for type " << type << " w " << w << " c " << c;
            found = &row;
          }
        }
        // Type -1 has a row for the wide border only, so at widths 0 and 1 nothing is found and
        // nothing is checked.
        if (found == nullptr) continue;
        for (const bool gradient : {false, true}) {
          std::string expected = found->operations;
          const std::string fill = gradient ? "FillRectangleGradient" : "FillRectangle";
          // Only a leading word that is exactly "Fill" is swapped for the real operation. The test
          // for the following space keeps FillPolygon and FillRoundRectangle as they are, since
          // those paths make the same calls with or without a gradient.
          if (expected.rfind("Fill ", 0) == 0 || expected == "Fill") expected.replace(0, 4, fill);
          std::string actual;
          for (const std::string& call : Calls(ShapeOf({0, 0, 19, 9}, type, w, c, gradient ? kSecond : kFill))) {
            // The operation name ends at the first space. A call without arguments, such as
            // GetClipRect, has no space, so find returns npos and substr keeps the whole text.
            actual += (actual.empty() ? "" : " ") + call.substr(0, call.find(' '));
          }
          EXPECT_EQ(actual, expected) << "type " << type << " w " << w << " c " << c << (gradient ? " gradient" : "");
        }
      }
    }
  }
}

// An inner operation that throws passes through PaintShape, and the clip rectangle is back.
TEST(PaintShape, InnerExceptionsLeaveTheClipRestored) {
  // Each override records the call before it may throw, so the call that throws is already counted
  // in the list.
  struct Throwing : RecordingDrawer {
    std::string thrower;
    void FillCircle(YPoint centre, std::int32_t radius, std::uint32_t color, std::int32_t mode) override {
      RecordingDrawer::FillCircle(centre, radius, color, mode);
      // The fill, GetClipRect and two pairs of SetClipRect and FillCircle make six calls, so the
      // first two discs pass. The third disc is call 8 and throws while the clip is still narrowed
      // to a corner square, the state that unwinding has to undo.
      if (thrower == "FillCircle" && calls.size() > 6) throw std::runtime_error("FillCircle");
    }
    void FillPolygon(std::span<const YPoint> points, std::uint32_t color, std::int32_t mode, YPoint offset) override {
      RecordingDrawer::FillPolygon(points, color, mode, offset);
      if (thrower == "FillPolygon") throw std::runtime_error("FillPolygon");
    }
    using RecordingDrawer::FillPolygon;
  };
  const std::pair<YFrameShape, std::string> cases[] = {
      {ShapeOf({10, 10, 29, 29}, kCornerRoundExterior, 4, 0), "FillCircle"},
      {ShapeOf({0, 0, 19, 9}, kCornerTriangle, 2, 4), "FillPolygon"},
      {ShapeOf({0, 0, 19, 9}, kCornerTriangle, 1, 4), "FillPolygon"},
  };
  for (const auto& [shape, thrower] : cases) {
    Throwing drawer;
    drawer.thrower = thrower;
    // This clip differs from the recorder's starting one, so the check proves a return to the clip
    // that was found, not to a fixed rectangle.
    drawer.clip = YRect{1, 2, 80, 40};
    EXPECT_THROW(drawer.PaintShape(shape), std::runtime_error) << thrower;
    EXPECT_EQ(drawer.clip, (YRect{1, 2, 80, 40})) << thrower;
  }
}

TEST(ClipScope, SetClipIntersectsReportsEmptyAndRestoresOnlyWhatItChanged) {
  RecordingDrawer drawer;
  drawer.clip = YRect{10, 10, 50, 40};
  {
    // Columns 60 to 70 lie right of the clip's last column, 50, so the intersection is empty. The
    // scope then leaves the drawer's clip alone and has nothing to restore.
    YClipScope scope(drawer, YRect{60, 0, 70, 5}, true);
    EXPECT_TRUE(scope.IsEmpty());
    EXPECT_FALSE(scope.HasChanged());
    scope.SetClip(YRect{0, 0, 20, 20}, true);
    EXPECT_FALSE(scope.IsEmpty());
    EXPECT_EQ(drawer.clip, (YRect{10, 10, 20, 20}));
    // Not intersected: the rectangle as given.
    scope.SetClip(YRect{0, 0, 99, 49}, false);
    EXPECT_EQ(drawer.clip, (YRect{0, 0, 99, 49}));
    // Empty: the clip in force stays.
    scope.SetClip(YRect{30, 30, 29, 29}, false);
    // Because edges are inclusive, a rectangle is empty when right is less than left, as with 29
    // and 30 here; (30,30,30,30) would still hold one pixel.
    EXPECT_TRUE(scope.IsEmpty());
    EXPECT_EQ(drawer.clip, (YRect{0, 0, 99, 49}));
  }
  // The block has ended, so the destructor has run. It goes back to the clip read at construction,
  // not to the one set just before.
  EXPECT_EQ(drawer.clip, (YRect{10, 10, 50, 40}));
  // One read, two effective changes and one restore: the two empty requests leave no SetClipRect
  // in the list.
  EXPECT_EQ(drawer.calls, (std::vector<std::string>{"GetClipRect", "SetClipRect (10,10,20,20)",
                                                    "SetClipRect (0,0,99,49)", "SetClipRect (10,10,50,40)"}));
  RecordingDrawer untouched;
  { YClipScope scope(untouched, YRect{200, 200, 300, 300}); }
  // The rectangle lies outside the recorder's clip but is not empty in itself, so this also shows
  // that leaving out the third argument means intersecting. An unchanged clip is not set again at
  // the end.
  EXPECT_EQ(untouched.calls, (std::vector<std::string>{"GetClipRect"}));
}

// Border widths and corner sizes at the int32 limits on real pixels: nothing outside the clip
// changes, and the cut frame's row loop stays within the clip's rows.
TEST(PaintShape, HugeBordersStayInsideTheClip) {
  for (const std::int32_t type : {0, 1, 2, 3, 5, 8, 9, 10}) {
    // Adding even 1 to INT32_MAX overflows, and 1000000000 can be doubled within int32 but not
    // tripled, so these widths strain different sums in the border arithmetic.
    for (const std::int32_t w : {INT32_MAX, INT32_MIN, 1000000000}) {
      YBitmap bitmap(YSize{64, 64});
      bitmap.Fill(0xDEADBEEF);
      YDrawerToYBitmap drawer(nullptr, nullptr, &bitmap);
      // The clip covers 48 by 48 pixels of the 64 by 64 bitmap. The shape fills the whole bitmap,
      // so an 8-pixel margin on each side would show any painting that escapes the clip.
      drawer.SetClipRect(YRect{8, 8, 55, 55});
      YFrameShape shape = ShapeOf({0, 0, 63, 63}, type, w, type == 9 ? INT32_MAX : 5, kSecond);
      shape.borderMode = kPaintCopy;
      drawer.PaintShape(shape);
      for (std::int32_t y = 0; y < 64; ++y) {
        for (std::int32_t x = 0; x < 64; ++x) {
          if (x >= 8 && x <= 55 && y >= 8 && y <= 55) continue;
          // ASSERT ends the test at the first wrong pixel, which avoids up to 1792 messages for a
          // single bad shape. Pixels inside the clip are not compared.
          ASSERT_EQ(bitmap.GetPixel(x, y), 0xDEADBEEFu) << "type " << type << " w " << w << " at " << x << "," << y;
        }
      }
      EXPECT_EQ(drawer.GetClipRect(), (YRect{8, 8, 55, 55}));
    }
  }
}

}  // namespace

}  // namespace frame_shape_test
