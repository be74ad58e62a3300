/*
 * Checks that an offset drawer passes calls on to an inner drawer with the coordinates moved by
 * its origin, and answers for size and clip in its own coordinates. One function issues the same
 * calls to whatever drawer it gets; a recording drawer logs them as strings, once directly and
 * once through the offset, and both logs are compared with written-out lists. Further tests use a
 * real bitmap, an origin that overflows, no inner drawer, and a style and owner with fixed
 * answers.
 */
#include "gui/drawing/drawer/YOffsetDrawer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "gui/drawing/images/YBitmap.h"
#include "tests/support/RecordingDrawer.h"

namespace {

// Records that only ever pass through by reference.
template <class Type>
const Type& Opaque() {
  alignas(16) static char storage[64];
  return *reinterpret_cast<const Type*>(storage);
}

// Every operation once, with the same arguments on whatever drawer.
void CallEveryOperation(YDrawer& drawer) {
  // Arguments differ between calls, with byte values counting up from 200, modes from 1 and
  // colours from 0xFF000001, so a value that ends up in the wrong call shows in the log. Bitmap
  // and mask can stay empty because the log holds no picture data. The expected lists follow the
  // order of these calls and must change with them.
  const YBitmap bitmap;
  const YAlphaMask mask;
  const YRect rect{0, 1, 2, 3};
  const YRect source{4, 5, 6, 7};
  const YPen pen{0xFF102030, 2, 1};
  const YPoint points[] = {{0, 0}, {5, 5}};
  const YPointF pointsF[] = {{0.5, 0.25}};
  YAlignedArray<YPointF, 32> graph;
  graph.Append(YPointF{0.5, 0.25});
  YAlignedArray<YPointF, 32> lowerGraph;
  lowerGraph.Append(YPointF{0.5, 2.25});
  drawer.GetWidth();
  drawer.GetHeight();
  drawer.GetStyleIcon(1);
  drawer.GetStyleSymbol(2);
  drawer.GetStyleFont(-1);
  drawer.GetStyleColor(4);
  drawer.AdjustStyleColor(0x11223344);
  drawer.GetStyleMetric(6);
  drawer.ScaleX(7);
  drawer.ScaleY(8);
  drawer.GetStateFlags();
  drawer.SetStateFlags(3);
  drawer.GetClipRect();
  drawer.SetClipRect(YRect{0, 0, 5, 5});
  drawer.PatBlt(rect, bitmap, source, 200, 1);
  drawer.BitBlt(rect, bitmap, YPoint{8, 9}, 201, 2);
  drawer.AlphaMask(rect, mask, YPoint{8, 9}, 0xFF000001, 3);
  drawer.StretchBlt(rect, bitmap, source, 202, 4);
  drawer.StretchBlt(YRectF{0.5, 1.5, 2.5, 3.5}, bitmap, source, 203, 5);
  drawer.AlphaMaskByValue(rect, mask, YPoint{8, 9}, 0xFF000002, 6);
  drawer.BitBltByValue(rect, bitmap, YPoint{8, 9}, 204, 7);
  drawer.StretchBltH(rect, bitmap, source, 205, 8);
  drawer.StretchBltV(rect, bitmap, source, 206, 9);
  drawer.RotatedBlt(rect, bitmap, source, 0.5f, 207, 10);
  drawer.StretchBltArc(rect, bitmap, source, 0.25, 1.5, 208, 11);
  drawer.AlignedTextOut(Opaque<YFont>(), rect, YString("Hi"), 5, 0xFF000003, 12);
  drawer.LineTo(YPoint{1, 2}, pen);
  drawer.Line(YPoint{1, 2}, YPoint{3, 4}, pen);
  drawer.LineToF(YPointF{1.5, 2.5}, pen);
  drawer.LineToF(YPointF{1.5, 2.5}, YPointF{3.5, 4.5}, pen);
  drawer.LineToF();
  drawer.Rectangle(rect, 0xFF000004, 13);
  drawer.FillRectangle(YRect{0, 0, 9, 9}, 0xFF000005, 14);
  drawer.FillRectangleGradient(rect, 0xFF000006, 0xFF000007, 1, 15);
  drawer.RoundRectangle(rect, 3, 0xFF000008, 16);
  drawer.FillRoundRectangle(rect, 4, 0xFF000009, 17);
  drawer.Circle(YPoint{1, 2}, 5, 0xFF00000A, 18);
  drawer.FillCircle(YPoint{1, 2}, 6, 0xFF00000B, 19);
  drawer.FillTriangle(YPoint{1, 2}, YPoint{3, 4}, YPoint{5, 6}, 0xFF00000C, 20);
  // The calls taking a list of points also take an offset. Through an offset drawer the points
  // stay as they are and only that offset moves.
  drawer.PolyLine(points, pen, YPoint{1, 1});
  drawer.PolyLineF(pointsF, pen, YPoint{1, 1});
  drawer.FillPolygon(std::span<const YPoint>(points), 0xFF00000D, 21, YPoint{1, 1});
  drawer.FillPolygon(std::span<const YPointF>(pointsF), 0xFF00000E, 22, YPoint{1, 1});
  drawer.PaintHorizontalPolyLine(pointsF, pen, YPoint{1, 1});
  drawer.PaintHorizontalGraph(graph, 40, Opaque<YColorSource>(), 23, YPoint{1, 1});
  drawer.PaintHorizontalIntervalGraph(graph, lowerGraph, 0xFF00000F, 24, YPoint{1, 1});
  drawer.SetPixel(YPoint{1, 2}, 0x00000010);
}

// The recording drawer's own log of CallEveryOperation: the 48 operations (less the destructor)
// in the interface's order.
const std::vector<std::string> kDirectCalls = {
    "GetWidth",
    "GetHeight",
    "GetStyleIcon 1",
    "GetStyleSymbol 2",
    "GetStyleFont -1",
    "GetStyleColor 4",
    "AdjustStyleColor 0x11223344",
    "GetStyleMetric 6",
    "ScaleX 7",
    "ScaleY 8",
    "GetStateFlags",
    "SetStateFlags 3",
    "GetClipRect",
    "SetClipRect (0,0,5,5)",
    "PatBlt (0,1,2,3) (4,5,6,7) 0xc8 1",
    "BitBlt (0,1,2,3) (8,9) 0xc9 2",
    "AlphaMask (0,1,2,3) (8,9) 0xff000001 3",
    "StretchBlt (0,1,2,3) (4,5,6,7) 0xca 4",
    "StretchBltF (0.5,1.5,2.5,3.5) (4,5,6,7) 0xcb 5",
    "AlphaMaskByValue (0,1,2,3) (8,9) 0xff000002 6",
    "BitBltByValue (0,1,2,3) (8,9) 0xcc 7",
    "StretchBltH (0,1,2,3) (4,5,6,7) 0xcd 8",
    "StretchBltV (0,1,2,3) (4,5,6,7) 0xce 9",
    "RotatedBlt (0,1,2,3) (4,5,6,7) 0.5 0xcf 10",
    "StretchBltArc (0,1,2,3) (4,5,6,7) 0.25 1.5 0xd0 11",
    "AlignedTextOut (0,1,2,3) \"Hi\" 5 0xff000003 12",
    "LineTo (1,2) pen(ff102030,2,1)",
    "Line (1,2) (3,4) pen(ff102030,2,1)",
    "LineToF (1.5,2.5) pen(ff102030,2,1)",
    "LineToF (1.5,2.5) (3.5,4.5) pen(ff102030,2,1)",
    "LineToF",
    "Rectangle (0,1,2,3) 0xff000004 13",
    "FillRectangle (0,0,9,9) 0xff000005 14",
    "FillRectangleGradient (0,1,2,3) 0xff000006 0xff000007 1 15",
    "RoundRectangle (0,1,2,3) 3 0xff000008 16",
    "FillRoundRectangle (0,1,2,3) 4 0xff000009 17",
    "Circle (1,2) 5 0xff00000a 18",
    "FillCircle (1,2) 6 0xff00000b 19",
    "FillTriangle (1,2) (3,4) (5,6) 0xff00000c 20",
    "PolyLine [(0,0)(5,5)] pen(ff102030,2,1) (1,1)",
    "PolyLineF [(0.5,0.25)] pen(ff102030,2,1) (1,1)",
    "FillPolygon [(0,0)(5,5)] 0xff00000d 21 (1,1)",
    "FillPolygonF [(0.5,0.25)] 0xff00000e 22 (1,1)",
    "PaintHorizontalPolyLine [(0.5,0.25)] pen(ff102030,2,1) (1,1)",
    "PaintHorizontalGraph [(0.5,0.25)] 40 23 (1,1)",
    "PaintHorizontalIntervalGraph [(0.5,0.25)] [(0.5,2.25)] 0xff00000f 24 (1,1)",
    "SetPixel (1,2) 0x10",
};

TEST(RecordingDrawer, LogsEveryOperationInInterfaceOrder) {
  // Proves the recorder itself, since the offset test reads its results from the same kind of log.
  // The byte 200 appears there as 0xc8, its hexadecimal form.
  RecordingDrawer drawer;
  CallEveryOperation(drawer);
  EXPECT_EQ(drawer.calls, kDirectCalls);
}

// Through an offset drawer with origin (10, 20): each call reaches the inner drawer once, with the
// rectangles, points and offsets moved; sources, angles, colours, modes and text rectangles kept.
// The second BitBlt and AlphaMask entries arrive as the first ones, moved once.
TEST(OffsetDrawer, ForwardsEachOperationOnceWithCoordinatesMoved) {
  RecordingDrawer inner;
  // Rectangle (0,1,2,3) has both corners moved and arrives as (10,21,12,23), its size unchanged.
  // The polyline offset (1,1) arrives as (11,21). Radii are lengths and not positions, so they
  // pass through unmoved.
  YOffsetDrawer drawer(&inner, YPoint{10, 20});
  CallEveryOperation(drawer);
  const std::vector<std::string> expected = {
      "GetWidth",
      "GetHeight",
      "GetStyleIcon 1",
      "GetStyleSymbol 2",
      "GetStyleFont -1",
      "GetStyleColor 4",
      "AdjustStyleColor 0x11223344",
      "GetStyleMetric 6",
      "ScaleX 7",
      "ScaleY 8",
      "GetStateFlags",
      "SetStateFlags 3",
      "GetClipRect",
      "SetClipRect (10,20,15,25)",
      "PatBlt (10,21,12,23) (4,5,6,7) 0xc8 1",
      "BitBlt (10,21,12,23) (8,9) 0xc9 2",
      "AlphaMask (10,21,12,23) (8,9) 0xff000001 3",
      "StretchBlt (10,21,12,23) (4,5,6,7) 0xca 4",
      "StretchBltF (10.5,21.5,12.5,23.5) (4,5,6,7) 0xcb 5",
      "AlphaMask (10,21,12,23) (8,9) 0xff000002 6",
      "BitBlt (10,21,12,23) (8,9) 0xcc 7",
      "StretchBltH (10,21,12,23) (4,5,6,7) 0xcd 8",
      "StretchBltV (10,21,12,23) (4,5,6,7) 0xce 9",
      "RotatedBlt (10,21,12,23) (4,5,6,7) 0.5 0xcf 10",
      "StretchBltArc (10,21,12,23) (4,5,6,7) 0.25 1.5 0xd0 11",
      "AlignedTextOut (0,1,2,3) \"Hi\" 5 0xff000003 12",
      "LineTo (11,22) pen(ff102030,2,1)",
      "Line (11,22) (13,24) pen(ff102030,2,1)",
      "LineToF (11.5,22.5) pen(ff102030,2,1)",
      "LineToF (11.5,22.5) (13.5,24.5) pen(ff102030,2,1)",
      "LineToF",
      "Rectangle (10,21,12,23) 0xff000004 13",
      "FillRectangle (10,20,19,29) 0xff000005 14",
      "FillRectangleGradient (10,21,12,23) 0xff000006 0xff000007 1 15",
      "RoundRectangle (10,21,12,23) 3 0xff000008 16",
      "FillRoundRectangle (10,21,12,23) 4 0xff000009 17",
      "Circle (11,22) 5 0xff00000a 18",
      "FillCircle (11,22) 6 0xff00000b 19",
      "FillTriangle (11,22) (13,24) (15,26) 0xff00000c 20",
      "PolyLine [(0,0)(5,5)] pen(ff102030,2,1) (11,21)",
      "PolyLineF [(0.5,0.25)] pen(ff102030,2,1) (11,21)",
      "FillPolygon [(0,0)(5,5)] 0xff00000d 21 (11,21)",
      "FillPolygonF [(0.5,0.25)] 0xff00000e 22 (11,21)",
      "PaintHorizontalPolyLine [(0.5,0.25)] pen(ff102030,2,1) (11,21)",
      "PaintHorizontalGraph [(0.5,0.25)] 40 23 (11,21)",
      "PaintHorizontalIntervalGraph [(0.5,0.25)] [(0.5,2.25)] 0xff00000f 24 (11,21)",
      "SetPixel (11,22) 0x10",
  };
  EXPECT_EQ(inner.calls, expected);
}

TEST(OffsetDrawer, SizeAndClipRectangleAreSeenInItsOwnCoordinates) {
  RecordingDrawer inner;
  YOffsetDrawer drawer(&inner, YPoint{10, 20});
  // The size is what remains of the inner drawer past the origin: 100 - 10 = 90 and 50 - 20 = 30.
  EXPECT_EQ(drawer.GetWidth(), 90);
  EXPECT_EQ(drawer.GetHeight(), 30);
  // The inner clip is moved back by the origin on the way out: 49 - 10 = 39 and 39 - 20 = 19.
  inner.clip = YRect{10, 20, 49, 39};
  EXPECT_EQ(drawer.GetClipRect(), (YRect{0, 0, 39, 19}));
  // A size given at construction replaces the one derived from the inner drawer.
  YOffsetDrawer sized(&inner, YPoint{10, 20}, YSize{7, 8});
  EXPECT_EQ(sized.GetWidth(), 7);
  EXPECT_EQ(sized.GetHeight(), 8);
}

TEST(OffsetDrawer, MovesTheClipOfARealBitmapDrawer) {
  YBitmap bitmap(YSize{100, 50});
  YDrawerToYBitmap bitmapDrawer(nullptr, nullptr, &bitmap);
  YOffsetDrawer drawer(&bitmapDrawer, YPoint{10, 20});
  drawer.SetClipRect(YRect{0, 0, 5, 5});
  EXPECT_EQ(bitmap.GetClipRect(), (YRect{10, 20, 15, 25}));
  // Moves to (-90,-80,510,520), which the bitmap cuts to its own 100 by 50 pixels. The result is
  // larger than the clip set before, so a new clip replaces the old one and is not intersected
  // with it. The fill below needs this wider clip.
  drawer.SetClipRect(YRect{-100, -100, 500, 500});
  EXPECT_EQ(bitmap.GetClipRect(), (YRect{0, 0, 99, 49}));
  // Corners are inclusive, so 0 to 9 fills columns 10 to 19 and rows 20 to 29. Columns 9 and 20,
  // just outside, keep the white a new bitmap starts with.
  drawer.FillRectangle(YRect{0, 0, 9, 9}, 0xFF0000FF, kPaintCopy);
  EXPECT_EQ(bitmap.GetPixel(10, 20), 0xFF0000FFu);
  EXPECT_EQ(bitmap.GetPixel(19, 29), 0xFF0000FFu);
  EXPECT_EQ(bitmap.GetPixel(9, 20), 0xFFFFFFFFu);
  EXPECT_EQ(bitmap.GetPixel(20, 29), 0xFFFFFFFFu);
}

TEST(OffsetDrawer, OriginAdditionsWrapAndNoInnerDrawerForwardsNothing) {
  RecordingDrawer inner;
  // INT32_MAX + 1 must wrap to INT32_MIN, and INT32_MIN - 1 to INT32_MAX. Signed overflow is
  // undefined in C++, so a plain int addition cannot promise this.
  YOffsetDrawer drawer(&inner, YPoint{INT32_MAX, INT32_MIN});
  drawer.SetPixel(YPoint{1, -1}, 0);
  EXPECT_EQ(inner.calls, std::vector<std::string>{"SetPixel (-2147483648,2147483647) 0x0"});

  // With no inner drawer the calls have nowhere to go and do nothing; the width reads as 0 and the
  // clip as a default rectangle.
  YOffsetDrawer styleOnly(nullptr, YPoint{});
  CallEveryOperation(styleOnly);
  EXPECT_EQ(styleOnly.GetWidth(), 0);
  EXPECT_EQ(styleOnly.GetClipRect(), YRect{});
}

// Answers are plain arithmetic on the arguments, so a result reveals the index and state that were
// passed: colour 2 in state 9 gives 2009. The metric and the two scales use the factors 2, 3 and
// 4, which tells them apart.
struct FixedStyle : YDrawerStyle {
  std::vector<std::string> asked;
  const YAlphaMask* GetIcon(std::int32_t, const YDrawOwner*, std::uint8_t) override { return nullptr; }
  const YBitmap* GetSymbol(std::int32_t, const YDrawOwner*, std::uint8_t) override { return nullptr; }
  // The null result says nothing about the request, so the index, the state and whether an owner
  // came along are logged instead.
  const YFont* GetFont(std::int32_t index, const YDrawOwner* owner, std::uint8_t state) override {
    asked.push_back("font " + std::to_string(index) + (owner ? " owner " : " none ") + std::to_string(state));
    return nullptr;
  }
  std::uint32_t GetColor(std::int32_t index, const YDrawOwner*, std::uint8_t state) override {
    return static_cast<std::uint32_t>(index * 1000 + state);
  }
  std::uint32_t AdjustColor(std::uint32_t color, const YDrawOwner*, std::uint8_t state) override {
    return color + state;
  }
  std::int32_t GetMetric(std::int32_t index) override { return index * 2; }
  std::int32_t ScaleX(std::int32_t value) override { return value * 3; }
  std::int32_t ScaleY(std::int32_t value) override { return value * 4; }
  std::uint8_t GetTextShadowStrength(const YDrawOwner*) override { return 77; }
};

// State 9 and font 5 differ from the 0 used when there is no owner, so an answer taken from the
// owner can be told from the fallback.
struct FixedOwner : YDrawOwner {
  bool shadow = true;
  std::uint8_t GetDrawState() const override { return 9; }
  std::int32_t GetFontIndex() const override { return 5; }
  std::int32_t GetLookKind() const override { return 0; }
  bool HasTextShadow() const override { return shadow; }
  bool IsUpperCase() const override { return false; }
  bool HasInvertedText() const override { return false; }
  bool InvertsColors() const override { return false; }
};

// Both drawers with their own style context answer alike: state flags from the owner's draw state,
// font -1 as the owner's font, text shadow only when the owner asks for one.
TEST(OffsetDrawer, StyledVariantAnswersLikeTheBitmapDrawer) {
  FixedStyle style;
  FixedOwner owner;
  RecordingDrawer inner;
  // This drawer has its own style and owner, so style questions are answered here and do not reach
  // the inner drawer. The empty inner log after the loop confirms it.
  YStyledOffsetDrawer styled(&inner, YPoint{10, 20}, YSize{}, &style, &owner);
  YDrawerToYBitmap bitmapDrawer(&style, &owner);
  for (YDrawer* drawer : {static_cast<YDrawer*>(&styled), static_cast<YDrawer*>(&bitmapDrawer)}) {
    EXPECT_EQ(drawer->GetStateFlags(), 9);
    EXPECT_EQ(drawer->GetTextShadowStrength(), 77);
    EXPECT_EQ(drawer->GetStyleColor(2), 2009u);
    // Overrides the state taken from the owner, so colour 2 becomes 2 * 1000 + 1 = 2001.
    drawer->SetStateFlags(1);
    EXPECT_EQ(drawer->GetStyleColor(2), 2001u);
    EXPECT_EQ(drawer->AdjustStyleColor(100), 101u);
    // Put back to 9 so that the font request at the end of the loop is logged with that state.
    drawer->SetStateFlags(9);
    EXPECT_EQ(drawer->GetStyleColor(2), 2009u);
    EXPECT_EQ(drawer->GetStyleMetric(4), 8);
    EXPECT_EQ(drawer->ScaleX(5), 15);
    EXPECT_EQ(drawer->ScaleY(5), 20);
    drawer->GetStyleFont(-1);
  }
  EXPECT_EQ(style.asked, (std::vector<std::string>{"font 5 owner 9", "font 5 owner 9"}));
  EXPECT_TRUE(inner.calls.empty());

  owner.shadow = false;
  // A new drawer is built after the change, so the check holds whether the owner is asked at
  // construction or on each call.
  YDrawerToYBitmap noShadow(&style, &owner);
  EXPECT_EQ(noShadow.GetTextShadowStrength(), 0);
  YDrawerToYBitmap noOwner(&style, nullptr);
  style.asked.clear();
  // With no owner to name a font, -1 falls back to font 0, and the state is 0 as well.
  noOwner.GetStyleFont(-1);
  EXPECT_EQ(style.asked, std::vector<std::string>{"font 0 none 0"});
}

}  // namespace
