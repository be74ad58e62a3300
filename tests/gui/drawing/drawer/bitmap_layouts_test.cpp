#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/system/YException.h"
#include "gui/drawing/drawer/YBitmapLayout.h"
#include "gui/drawing/drawer/YLayoutImageInRect.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "gui/drawing/images/YBitmap.h"
#include "tests/support/RecordingDrawer.h"

namespace bitmap_layouts_test {

namespace {

using Calls = std::vector<std::string>;

const YBitmap& Bitmap(std::int32_t width, std::int32_t height) {
  static std::vector<std::unique_ptr<YBitmap>> bitmaps;
  for (const auto& bitmap : bitmaps) {
    if (bitmap->GetWidth() == width && bitmap->GetHeight() == height) return *bitmap;
  }
  bitmaps.push_back(std::make_unique<YBitmap>(YSize{width, height}));
  return *bitmaps.back();
}

struct CallRow {
  const char* name;
  std::function<void(YDrawer&)> paint;
  Calls expected;
};

void PrintTo(const CallRow& row, std::ostream* out) { *out << row.name; }

class LayoutCalls : public testing::TestWithParam<CallRow> {};

TEST_P(LayoutCalls, ReachTheDrawerAsTheseVirtualCalls) {
  RecordingDrawer drawer;
  GetParam().paint(drawer);
  EXPECT_EQ(drawer.calls, GetParam().expected);
}

const YBitmap& kSkin = Bitmap(30, 30);
const YRect kWholeSkin{0, 0, 29, 29};

INSTANTIATE_TEST_SUITE_P(
    Centred, LayoutCalls,
    testing::Values(
        CallRow{"HalfSizesRoundTowardZero",
                [](YDrawer& d) { d.StretchBltCentered(YPoint{10, 10}, kSkin, YSize{5, 4}, 255, 1); },
                {"StretchBlt (8,8,12,11) (0,0,29,29) 0xff 1"}},
        // StretchBlt itself draws nothing for the empty rectangle.
        CallRow{"NegativeSizeGivesAnEmptyRectangle",
                [](YDrawer& d) { d.StretchBltCentered(YPoint{0, 0}, kSkin, YSize{-3, -3}, 200, 12); },
                {"StretchBlt (1,1,-3,-3) (0,0,29,29) 0xc8 12"}}));

const YBitmap& kBackground = Bitmap(100, 50);
constexpr std::uint32_t kFill = 0xFF112233;

INSTANTIATE_TEST_SUITE_P(
    ToWidth, LayoutCalls,
    testing::Values(
        CallRow{"FillBelowAtTheOpacity",
                [](YDrawer& d) { d.StretchBltToWidth(YRect{0, 0, 199, 299}, kBackground, 0, kFill, 128, 1); },
                {"StretchBlt (0,0,199,99) (0,0,99,49) 0x80 1", "FillRectangle (0,100,199,299) 0x80112233 1"}},
        CallRow{"TailRowsStretchedBelow",
                [](YDrawer& d) { d.StretchBltToWidth(YRect{0, 0, 199, 299}, kBackground, 10, kFill, 128, 1); },
                {"StretchBlt (0,0,199,79) (0,0,99,39) 0x80 1", "StretchBlt (0,80,199,299) (0,40,99,49) 0x80 1"}},
        CallRow{"NothingLeftBelow",
                [](YDrawer& d) { d.StretchBltToWidth(YRect{0, 0, 199, 99}, kBackground, 0, kFill, 128, 1); },
                {"StretchBlt (0,0,199,99) (0,0,99,49) 0x80 1"}},
        CallRow{"TransparentFillLeavesTheRest",
                [](YDrawer& d) {
                  d.StretchBltToWidth(YRect{0, 0, 199, 299}, kBackground, 0, 0x00112233, 128, 1);
                },
                {"StretchBlt (0,0,199,99) (0,0,99,49) 0x80 1"}},
        // Drawn at the bitmap's aspect even where that reaches below the rectangle.
        CallRow{"FirstPartReachesBelowTheRectangle",
                [](YDrawer& d) { d.StretchBltToWidth(YRect{0, 0, 199, 50}, kBackground, 0, kFill, 255, 1); },
                {"StretchBlt (0,0,199,99) (0,0,99,49) 0xff 1"}},
        CallRow{"TailBeyondTheBitmapIsTheWholeBitmap",
                [](YDrawer& d) { d.StretchBltToWidth(YRect{0, 0, 199, 299}, kBackground, 80, kFill, 255, 1); },
                {"StretchBlt (0,0,199,-1) (0,0,99,-1) 0xff 1", "StretchBlt (0,0,199,299) (0,0,99,49) 0xff 1"}},
        CallRow{"WideRectangleWithoutOverflow",
                [](YDrawer& d) {
                  d.StretchBltToWidth(YRect{-(1 << 30), 0, 1 << 30, 10}, kBackground, 0, kFill, 255, 1);
                },
                {"StretchBlt (-1073741824,0,1073741824,1073741823) (0,0,99,49) 0xff 1"}},
        CallRow{"EmptyBitmapDrawsNothing",
                [](YDrawer& d) { d.StretchBltToWidth(YRect{0, 0, 199, 299}, Bitmap(0, 0), 0, kFill, 255, 1); },
                {}}));

const YRect kDestination{3, 4, 50, 60};
const YRect kSource{1, 2, 20, 25};

INSTANTIATE_TEST_SUITE_P(
    Layouts, LayoutCalls,
    testing::Values(
        CallRow{"Stretch", [](YDrawer& d) { d.PaintBitmapLayout(kDestination, kSkin, kSource, 0, 9, 2); },
                {"StretchBlt (3,4,50,60) (1,2,20,25) 0x9 2"}},
        CallRow{"HPatternStretchesVertically",
                [](YDrawer& d) { d.PaintBitmapLayout(kDestination, kSkin, kSource, 1, 9, 2); },
                {"StretchBltV (3,4,50,60) (1,2,20,25) 0x9 2"}},
        CallRow{"VPatternStretchesHorizontally",
                [](YDrawer& d) { d.PaintBitmapLayout(kDestination, kSkin, kSource, 2, 9, 2); },
                {"StretchBltH (3,4,50,60) (1,2,20,25) 0x9 2"}},
        CallRow{"Pattern", [](YDrawer& d) { d.PaintBitmapLayout(kDestination, kSkin, kSource, 3, 9, 2); },
                {"PatBlt (3,4,50,60) (1,2,20,25) 0x9 2"}},
        CallRow{"EveryValueWithBitFourDrawsNothing",
                [](YDrawer& d) {
                  for (std::uint8_t layout : {4, 5, 6, 7, 12, 255}) {
                    d.PaintBitmapLayout(kDestination, kSkin, kSource, layout, 9, 2);
                  }
                },
                {}},
        CallRow{"EmptyBitmapRefusesNothing",
                [](YDrawer& d) { d.PaintBitmapLayout(kDestination, Bitmap(0, 5), kSource, 8, 9, 2); }, {}}));

double gScale = 0;

// A 30 x 30 skin with 10 x 10 corners; the centre stretched, the top and bottom edges repeated
// down, the sides repeated across, so every piece names its layout.
std::function<void(YDrawer&)> Sliced(YRect rect, YSize corner, double scale, const YBitmap& skin = kSkin) {
  return [=, &skin](YDrawer& d) {
    gScale = d.PaintSlicedBitmap(rect, skin, kWholeSkin, corner, kLayoutStretch, kLayoutVPattern, kLayoutHPattern,
                                 255, 1, scale);
  };
}

INSTANTIATE_TEST_SUITE_P(
    Sliced, LayoutCalls,
    testing::Values(
        CallRow{"UnscaledCornersByBitBlt",
                Sliced(YRect{0, 0, 99, 49}, YSize{10, 10}, 1.0),
                {"StretchBltH (10,0,89,9) (10,0,19,9) 0xff 1", "StretchBltH (10,40,89,49) (10,20,19,29) 0xff 1",
                 "BitBlt (0,0,9,9) (0,0) 0xff 1", "BitBlt (0,40,9,49) (0,20) 0xff 1",
                 "BitBlt (90,0,99,9) (20,0) 0xff 1", "BitBlt (90,40,99,49) (20,20) 0xff 1",
                 "StretchBltV (0,10,9,39) (0,10,9,19) 0xff 1", "StretchBltV (90,10,99,39) (20,10,29,19) 0xff 1",
                 "StretchBlt (10,10,89,39) (10,10,19,19) 0xff 1"}},
        CallRow{"NarrowRectangleShrinksTheCorners",
                Sliced(YRect{0, 0, 14, 49}, YSize{10, 10}, 1.0),
                {"StretchBltH (7,0,7,6) (10,0,19,9) 0xff 1", "StretchBltH (7,43,7,49) (10,20,19,29) 0xff 1",
                 "StretchBlt (0,0,6,6) (0,0,9,9) 0xff 1", "StretchBlt (0,43,6,49) (0,20,9,29) 0xff 1",
                 "StretchBlt (8,0,14,6) (20,0,29,9) 0xff 1", "StretchBlt (8,43,14,49) (20,20,29,29) 0xff 1",
                 "StretchBltV (0,7,6,42) (0,10,9,19) 0xff 1", "StretchBltV (8,7,14,42) (20,10,29,19) 0xff 1",
                 "StretchBlt (7,7,7,42) (10,10,19,19) 0xff 1"}},
        CallRow{"ScaleTwoEnlargesTheCorners",
                Sliced(YRect{0, 0, 99, 99}, YSize{10, 10}, 2.0),
                {"StretchBltH (20,0,79,19) (10,0,19,9) 0xff 1", "StretchBltH (20,80,79,99) (10,20,19,29) 0xff 1",
                 "StretchBlt (0,0,19,19) (0,0,9,9) 0xff 1", "StretchBlt (0,80,19,99) (0,20,9,29) 0xff 1",
                 "StretchBlt (80,0,99,19) (20,0,29,9) 0xff 1", "StretchBlt (80,80,99,99) (20,20,29,29) 0xff 1",
                 "StretchBltV (0,20,19,79) (0,10,9,19) 0xff 1", "StretchBltV (80,20,99,79) (20,10,29,19) 0xff 1",
                 "StretchBlt (20,20,79,79) (10,10,19,19) 0xff 1"}},
        CallRow{"SameExtentsAtScaleOneIsOneBitBlt", Sliced(YRect{5, 6, 34, 35}, YSize{10, 10}, 1.0),
                {"BitBlt (5,6,34,35) (0,0) 0xff 1"}},
        CallRow{"SameExtentsWithoutCornersIsOneBitBlt", Sliced(YRect{5, 6, 34, 35}, YSize{0, 0}, 3.0),
                {"BitBlt (5,6,34,35) (0,0) 0xff 1"}},
        CallRow{"CornersLimitedByTheBitmap", Sliced(YRect{0, 0, 99, 49}, YSize{40, 40}, 1.0),
                {"StretchBltH (14,0,85,13) (14,0,15,13) 0xff 1", "StretchBltH (14,36,85,49) (14,16,15,29) 0xff 1",
                 "BitBlt (0,0,13,13) (0,0) 0xff 1", "BitBlt (0,36,13,49) (0,16) 0xff 1",
                 "BitBlt (86,0,99,13) (16,0) 0xff 1", "BitBlt (86,36,99,49) (16,16) 0xff 1",
                 "StretchBltV (0,14,13,35) (0,14,13,15) 0xff 1", "StretchBltV (86,14,99,35) (16,14,29,15) 0xff 1",
                 "StretchBlt (14,14,85,35) (14,14,15,15) 0xff 1"}},
        CallRow{"SidesOnlyRunTheFullHeight", Sliced(YRect{0, 0, 99, 49}, YSize{10, 0}, 1.0),
                {"StretchBltV (0,0,9,49) (0,0,9,29) 0xff 1", "StretchBltV (90,0,99,49) (20,0,29,29) 0xff 1",
                 "StretchBlt (10,0,89,49) (10,0,19,29) 0xff 1"}},
        CallRow{"NegativeCornersCountAsNone", Sliced(YRect{0, 0, 99, 49}, YSize{-5, -5}, 1.0),
                {"StretchBlt (0,0,99,49) (0,0,29,29) 0xff 1"}},
        CallRow{"NegativeCornerWidthKeepsTheEdgesInside", Sliced(YRect{0, 0, 99, 49}, YSize{-5, 10}, 1.0),
                {"StretchBltH (0,0,99,9) (0,0,29,9) 0xff 1", "StretchBltH (0,40,99,49) (0,20,29,29) 0xff 1",
                 "StretchBlt (0,10,99,39) (0,10,29,19) 0xff 1"}},
        CallRow{"EmptyRectangleDrawsNothing", Sliced(YRect{0, 0, -1, 49}, YSize{10, 10}, 1.0), {}},
        CallRow{"EmptyBitmapDrawsNothing", Sliced(YRect{0, 0, 99, 49}, YSize{10, 10}, 1.0, Bitmap(0, 30)), {}}));

TEST(PaintSlicedBitmap, ReturnsTheCornerScaleItApplied) {
  struct Row {
    YRect rect;
    YSize corner;
    double scale;
    double applied;
  };
  const Row rows[] = {
      {YRect{0, 0, 99, 49}, YSize{10, 10}, 1.0, 1.0},  {YRect{0, 0, 14, 49}, YSize{10, 10}, 1.0, 0.7},
      {YRect{0, 0, 99, 99}, YSize{10, 10}, 2.0, 2.0},  {YRect{0, 0, 99, 99}, YSize{10, 10}, 9.0, 99.0 / 20},
      {YRect{0, 0, 99, 49}, YSize{0, 0}, 2.0, 1.0},    {YRect{5, 6, 34, 35}, YSize{10, 10}, 1.0, 1.0},
      {YRect{0, 0, -1, -1}, YSize{10, 10}, 0.5, 1.0},  {YRect{0, 0, 99, 49}, YSize{10, 10}, 0.5, 0.5},
  };
  for (const Row& row : rows) {
    RecordingDrawer drawer;
    Sliced(row.rect, row.corner, row.scale)(drawer);
    EXPECT_DOUBLE_EQ(gScale, row.applied) << row.rect.right << 'x' << row.rect.bottom << " at " << row.scale;
  }
}

// The refusal is not caught on the way: the pieces before the centre stay drawn.
TEST(PaintSlicedBitmap, AnUnknownLayoutRaisesAfterTheEarlierPieces) {
  RecordingDrawer drawer;
  try {
    drawer.PaintSlicedBitmap(YRect{0, 0, 99, 49}, kSkin, kWholeSkin, YSize{10, 10}, 8, kLayoutVPattern,
                             kLayoutHPattern, 255, 1, 1.0);
    ADD_FAILURE() << "no exception";
  } catch (const YException& exception) {
    EXPECT_EQ(Printable(exception.GetMessage()), "Invalid bitmap layout flags specified for processing.");
    EXPECT_EQ(exception.GetContext().GetLength(), 0);
    EXPECT_EQ(exception.GetCode(), kErrorGeneral);
  }
  EXPECT_EQ(drawer.calls.size(), 8u);
}

TEST(PaintBitmapLayout, ValuesAboveThreeWithoutBitFourAreRefused) {
  for (std::uint8_t layout : {8, 9, 16, 0x83}) {
    RecordingDrawer drawer;
    EXPECT_THROW(drawer.PaintBitmapLayout(kDestination, kSkin, kSource, layout, 9, 2), YException) << int{layout};
    EXPECT_TRUE(drawer.calls.empty());
  }
}

YRect gPlaced;

std::function<void(YDrawer&)> Fitted(const YBitmap& bitmap, YRect source, YRect area, std::uint8_t flags,
                                     YSize size = YSize{-1, 0}) {
  return [=, &bitmap](YDrawer& d) { gPlaced = d.DrawFittedImage(area, bitmap, source, flags, 255, 1, size); };
}

const YBitmap& kWide = Bitmap(41, 21);
const YBitmap& kIcon = Bitmap(10, 10);

INSTANTIATE_TEST_SUITE_P(
    Fitted, LayoutCalls,
    testing::Values(
        CallRow{"TooLargeShrinksAtItsAspect", Fitted(kWide, YRect{0, 0, 40, 20}, YRect{0, 0, 20, 20}, 0),
                {"StretchBlt (0,5,20,15) (0,0,40,20) 0xff 1"}},
        CallRow{"RightBottomUnscaled", Fitted(kIcon, YRect{0, 0, 9, 9}, YRect{0, 0, 99, 99}, kFitRight | kFitBottom),
                {"BitBltByValue (90,90,99,99) (0,0) 0xff 1"}},
        CallRow{"CentredUnscaled", Fitted(kIcon, YRect{0, 0, 9, 9}, YRect{0, 0, 99, 99}, 0),
                {"BitBltByValue (45,45,54,54) (0,0) 0xff 1"}},
        CallRow{"LeftAndTopWinOverRightAndBottom",
                Fitted(kIcon, YRect{0, 0, 9, 9}, YRect{0, 0, 99, 99}, kFitLeft | kFitRight | kFitTop | kFitBottom),
                {"BitBltByValue (0,0,9,9) (0,0) 0xff 1"}},
        CallRow{"FillBothStretchesToTheArea",
                Fitted(kIcon, YRect{0, 0, 9, 9}, YRect{0, 0, 99, 99}, kFitWidth | kFitHeight | kFitLeft),
                {"StretchBlt (0,0,99,99) (0,0,9,9) 0xff 1"}},
        CallRow{"AnImageSizeOfItsOwn", Fitted(kWide, YRect{0, 0, 40, 20}, YRect{5, 5, 99, 99}, kFitLeft | kFitTop,
                                              YSize{21, 11}),
                {"StretchBlt (5,5,25,15) (0,0,40,20) 0xff 1"}},
        CallRow{"AnImageOneColumnWide", Fitted(kIcon, YRect{0, 0, 9, 9}, YRect{0, 0, 99, 99}, 0, YSize{1, 10}), {}},
        CallRow{"AnAreaOneRowHigh", Fitted(kIcon, YRect{0, 0, 9, 9}, YRect{0, 0, 20, 0}, 0), {}},
        CallRow{"ExtremeAreaWithoutOverflow",
                Fitted(kWide, YRect{0, 0, 40, 20}, YRect{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30}, 0),
                {"BitBltByValue (-20,-10,20,10) (0,0) 0xff 1"}}));

TEST(DrawFittedImage, ReturnsWhereItDrew) {
  RecordingDrawer drawer;
  Fitted(kWide, YRect{0, 0, 40, 20}, YRect{0, 0, 20, 20}, 0)(drawer);
  EXPECT_EQ(gPlaced, (YRect{0, 5, 20, 15}));
  Fitted(kIcon, YRect{0, 0, 9, 9}, YRect{0, 0, 20, 0}, 0)(drawer);
  EXPECT_EQ(gPlaced, (YRect{0, 0, -1, -1}));
}

// The mask placement works with exclusive rectangles and hands the drawer inclusive ones.
TEST(YLayoutImageInRect, PlacesMasksAndDrawsThemAtTheDrawersEdges) {
  YAlphaMask icon;
  icon.SetSize(YSize{32, 32});
  YAlphaMask small;
  small.SetSize(YSize{10, 10});
  struct Row {
    const char* name;
    YAlphaMask& mask;
    YRect target;
    std::int32_t flags;
    YSize size;
    YRect placed;
    Calls expected;
  };
  const Row rows[] = {
      {"ShrunkAndCentred", icon, YRect{0, 0, 16, 24}, 0, YSize{-1, 0}, YRect{0, 4, 16, 20},
       {"StretchBlt (0,4,15,19) (0,0,31,31) 0xff 3"}},
      {"RightBottomUnscaled", small, YRect{0, 0, 100, 50}, kFitRight | kFitBottom, YSize{-1, 0},
       YRect{90, 40, 100, 50}, {"AlphaMaskByValue (90,40,99,49) (0,0) 0xff102030 3"}},
      {"FillWidthEnlarges", small, YRect{0, 0, 100, 50}, kFitWidth, YSize{-1, 0}, YRect{0, 20, 100, 30},
       {"StretchBlt (0,20,99,29) (0,0,9,9) 0xff 3"}},
      {"EmptyImage", small, YRect{0, 0, 100, 50}, 0, YSize{1, 5}, YRect{0, 0, -1, -1}, {}},
  };
  for (const Row& row : rows) {
    RecordingDrawer drawer;
    const YRect source{0, 0, row.mask.GetWidth(), row.mask.GetHeight()};
    const YRect placed = YLayoutImageInRect(drawer, row.target, row.mask, source, row.flags, 0xFF102030, 3, row.size);
    EXPECT_EQ(placed, row.placed) << row.name;
    EXPECT_EQ(drawer.calls, row.expected) << row.name;
  }
}

TEST(BitmapLayoutNames, AreTheStoredVocabularyInValueOrder) {
  const char* names[] = {"Stretch", "HPattern", "VPattern", "Pattern", "Disabled"};
  for (std::int32_t value = 0; value < kBitmapLayoutCount; ++value) {
    EXPECT_EQ(BitmapLayoutNames.Lookup(YString::FromLatin1(names[value])), value) << names[value];
  }
}

}  // namespace

}  // namespace bitmap_layouts_test
