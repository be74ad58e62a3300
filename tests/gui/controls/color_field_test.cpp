/*
 * Checks the colour field's three modes against colours and component values that the test works
 * out for itself. Expected, ExpectedSquare and ExpectedStrip give the colour a pixel should have,
 * while the fixture puts a field into a window, sends it pointer input and records the senders of
 * Changed. The square and the strip share one vertical rule: row y stands for 255 - y. Change
 * events wait in the GUI queue, so a test has to call DrainGuiQueue before it counts them.
 */
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/graphics/YColor.h"
#include "gui/controls/colors/YColorField.h"
#include "tests/gui/controls/ColorFixtures.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/support/RecordingDrawer.h"

namespace color_field_test {

namespace {

std::uint32_t Expected(std::uint8_t h, std::uint8_t s, std::uint8_t v) {
  YColor color{0, 0, 0, 255};
  HSVToRGB(color, h, s, v);
  return color.ToARGB();
}

// What a picture should hold at (x, y) in a mode, written from the picture table: row y shows
// j = 255 - y.
std::uint32_t ExpectedSquare(std::int32_t mode, std::uint8_t h, std::uint8_t s, std::uint8_t v, std::int32_t x,
                             std::int32_t y) {
  // Both x and y must lie in 0 to 255, as the narrowing to eight bits would wrap and x = 256 would
  // read as 0. In mode 0 the point (40, 200) gives i = 40 and j = 55, so saturation 40 and value
  // 55 at the given hue.
  const auto i = std::uint8_t(x);
  const auto j = std::uint8_t(255 - y);
  if (mode == 0) return Expected(h, i, j);
  if (mode == 1) return Expected(i, s, j);
  return Expected(i, j, v);
}

std::uint32_t ExpectedStrip(std::int32_t mode, std::uint8_t h, std::uint8_t s, std::uint8_t v, std::int32_t y) {
  const auto j = std::uint8_t(255 - y);
  // The hue strip uses full saturation and value and ignores s and v. The other two modes take the
  // components that the strip does not set from the arguments.
  if (mode == 0) return Expected(j, 255, 255);
  if (mode == 1) return Expected(h, j, v);
  return Expected(h, s, j);
}

struct ColorFieldTest : ControlTest {
  void SetUp() override {
    ControlTest::SetUp();
    window = MakeWindow({400, 300});
    field = new YColorField(window, YString("field"));
    field->Place(kOrigin, {312, 256});
    changes.Watch(field->Events().Changed);
  }
  // A press and release at a point of the field.
  void Press(std::int32_t x, std::int32_t y) {
    Send(window, MakeInput(YInputEvent::kLeftDown, kOrigin.x + x, kOrigin.y + y, YInputEvent::kLeftButton));
  }
  void Release(std::int32_t x, std::int32_t y) { Send(window, MakeInput(YInputEvent::kLeftUp, kOrigin.x + x, kOrigin.y + y)); }
  // One string for hue, saturation and value lets a single comparison cover all three, and a
  // failure prints them together.
  std::string Components() const {
    return std::to_string(field->GetHue()) + "/" + std::to_string(field->GetSaturation()) + "/" +
           std::to_string(field->GetValue());
  }

  // An origin away from zero keeps window and field coordinates apart, so mixing them up would
  // show. The field ends before (332, 266), inside the 400 by 300 window.
  static constexpr YPoint kOrigin{20, 10};
  LogControl* window = nullptr;
  YColorField* field = nullptr;
  ChangeSenders changes;
};

TEST_F(ColorFieldTest, StartsAtHalfSaturationAndValueInHueModeWithItsSizes) {
  EXPECT_EQ(Components(), "0/128/128");
  EXPECT_EQ(field->GetMode(), 0);
  std::int32_t width = 0, height = 0;
  field->GetContentSize(width, height);
  EXPECT_EQ(width, 312);
  EXPECT_EQ(height, 256);
  EXPECT_EQ(field->GetSquareBitmap().GetWidth(), 256);
  EXPECT_EQ(field->GetStripBitmap().GetWidth(), 24);
  EXPECT_EQ(field->GetStripBitmap().GetHeight(), 256);
  EXPECT_FALSE(field->HasFlag(flags::kTabStop));
}

TEST_F(ColorFieldTest, PicturesHoldTheColoursOfTheirModeAtCornersCentreAndRandomPoints) {
  // The fixed seed gives the same 40 points on each run, so a failure can be repeated.
  std::mt19937 random(7);
  std::vector<YPoint> points = {{0, 0}, {255, 0}, {0, 255}, {255, 255}, {128, 128}};
  for (int n = 0; n < 40; ++n) points.push_back({std::int32_t(random() % 256), std::int32_t(random() % 256)});
  const std::uint8_t h = 200, s = 90, v = 170;
  for (std::int32_t mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    field->SetComponents(h, s, v);
    field->SetMode(mode);
    // The marks are cleared after the components and the mode are set, so a mark found below can
    // only come from the two Render calls. The getters hand out const bitmaps, hence the casts.
    const_cast<YBitmap&>(field->GetSquareBitmap()).ClearChanged();
    const_cast<YBitmap&>(field->GetStripBitmap()).ClearChanged();
    field->RenderStrip();
    field->RenderSquare();
    EXPECT_TRUE(field->GetSquareBitmap().IsChanged());
    EXPECT_TRUE(field->GetStripBitmap().IsChanged());
    for (const YPoint p : points) {
      EXPECT_EQ(field->GetSquareBitmap().GetPixel(p.x, p.y), ExpectedSquare(mode, h, s, v, p.x, p.y))
          << p.x << "," << p.y;
      // The strip is only 24 pixels wide, so the square's x is folded into it: 255 becomes 15. The
      // expected colour depends on the row alone.
      const std::int32_t column = p.x % 24;
      EXPECT_EQ(field->GetStripBitmap().GetPixel(column, p.y), ExpectedStrip(mode, h, s, v, p.y)) << p.y;
    }
  }
}

TEST_F(ColorFieldTest, TheHueStripIsOneRainbowWhateverSaturationAndValue) {
  // A value of 0 would turn the whole strip black if the strip used it, so the comparison with the
  // second setting would fail.
  field->SetComponents(10, 0, 0);
  field->RenderStrip();
  const std::uint32_t top = field->GetStripBitmap().GetPixel(5, 0);
  const std::uint32_t middle = field->GetStripBitmap().GetPixel(5, 128);
  field->SetComponents(99, 255, 30);
  field->RenderStrip();
  EXPECT_EQ(field->GetStripBitmap().GetPixel(5, 0), top);
  EXPECT_EQ(field->GetStripBitmap().GetPixel(5, 128), middle);
  // In the value mode the strip follows hue and saturation.
  field->SetMode(2);
  field->RenderStrip();
  const std::uint32_t before = field->GetStripBitmap().GetPixel(5, 0);
  // Only the hue moves, from 99 to 180, while saturation and value stay at 255 and 30. The
  // difference in the top row therefore comes from the hue alone.
  field->SetComponents(180, 255, 30);
  field->RenderStrip();
  EXPECT_NE(field->GetStripBitmap().GetPixel(5, 0), before);
}

// The last two cases pin the border between the sides: x = 263 still sets the square's component,
// clamped to 255, while x = 264 already sets the strip's. That is the middle of the gap between
// the square's end at 256 and the strip's start at 272.
TEST_F(ColorFieldTest, PressesSetTheComponentsOfTheSideTheyFallOn) {
  struct Case {
    std::int32_t mode;
    YPoint at;
    const char* components;
  };
  // From H 0, S 128, V 128 each time. Points outside the field are reached by a drag from the
  // nearest point inside, as the pointer is captured.
  const Case cases[] = {
      {0, {300, 0}, "255/128/128"},   {0, {300, 255}, "0/128/128"},  {0, {300, 400}, "0/128/128"},
      {0, {260, 10}, "0/255/245"},    {0, {-30, -5}, "0/0/255"},     {0, {40, 200}, "0/40/55"},
      {1, {300, 55}, "0/200/128"},    {1, {40, 200}, "40/128/55"},   {2, {300, 55}, "0/128/200"},
      {2, {40, 200}, "40/55/128"},    {2, {263, 0}, "255/255/128"},  {1, {264, 0}, "0/255/128"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " at " + std::to_string(c.at.x) + "," + std::to_string(c.at.y));
    field->SetComponents(0, 128, 128);
    field->SetMode(c.mode);
    changes.senders.clear();
    // For (300, 400) the press lands at (300, 255) and the drag then goes on to y = 400, below the
    // window's edge.
    const YPoint inside{std::clamp(c.at.x, 0, 311), std::clamp(c.at.y, 0, 255)};
    Press(inside.x, inside.y);
    const bool outside = inside.x != c.at.x || inside.y != c.at.y;
    if (outside)
      Send(window, MakeInput(YInputEvent::kMouseMove, kOrigin.x + c.at.x, kOrigin.y + c.at.y, YInputEvent::kLeftButton));
    Release(c.at.x, c.at.y);
    EXPECT_EQ(Components(), c.components);
    DrainGuiQueue();
    // The press posts one change, the drag another and the release none. A change is posted even
    // if the components stay as they were, as at (300, 255), where hue 0 is set to 0 again.
    // SetComponents and SetMode must post nothing, or the list would be longer.
    EXPECT_EQ(changes.senders, std::vector<YControl*>(outside ? 2 : 1, field));
  }
}

TEST_F(ColorFieldTest, ADragMovesTheComponentsAndEachMovePostsAChange) {
  Press(10, 10);
  Send(window, MakeInput(YInputEvent::kMouseMove, kOrigin.x + 50, kOrigin.y + 100, YInputEvent::kLeftButton));
  EXPECT_EQ(Components(), "0/50/155");
  Release(50, 100);
  DrainGuiQueue();
  EXPECT_EQ(changes.Count(), 2);
}

TEST_F(ColorFieldTest, AMoveWithoutTheButtonIsHandledAndChangesNothing) {
  // Both events go straight to OnEvent instead of through Send, and neither names a held button.
  // The field answers 1 to both, yet leaves its components alone and queues no change.
  YInputEvent move = MakeInput(YInputEvent::kMouseMove, kOrigin.x + 100, kOrigin.y + 100);
  EXPECT_EQ(field->OnEvent(&move), 1);
  YInputEvent press = MakeInput(YInputEvent::kLeftDown, kOrigin.x + 100, kOrigin.y + 100);
  EXPECT_EQ(field->OnEvent(&press), 1) << "not held on the control";
  EXPECT_EQ(Components(), "0/128/128");
  DrainGuiQueue();
  EXPECT_EQ(changes.Count(), 0);
}

struct ColoredDrawer : RecordingDrawer {
  std::uint32_t GetStyleColor(std::int32_t index) override {
    // The base call is made for its record only. Its result is dropped for a fixed colour, which
    // the expected pens show as 80102030.
    RecordingDrawer::GetStyleColor(index);
    return 0x80102030u;
  }
};

// The circle sits at the square's two components and the strip lines at the third. In mode 1 with
// 100/60/200 the circle is at (100, 255 - 200) = (100, 55) and the lines are at 255 - 60 = 195.
TEST_F(ColorFieldTest, PaintShowsSquareMarkerStripAndStripMarkers) {
  struct Case {
    std::int32_t mode;
    std::uint8_t h, s, v;
    const char* circle;
    std::int32_t stripY;
  };
  // The marker is black on light colours and white on dark ones.
  const Case cases[] = {
      {0, 0, 10, 250, "Circle (10,5) 4 0xff000000 1", 255},
      {0, 0, 200, 40, "Circle (200,215) 4 0xffffffff 1", 255},
      {1, 100, 60, 200, "Circle (100,55) 4 0xff000000 1", 195},
      {2, 30, 90, 10, "Circle (30,165) 4 0xffffffff 1", 245},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.circle);
    field->SetComponents(c.h, c.s, c.v);
    field->SetMode(c.mode);
    field->RenderSquare();
    field->RenderStrip();
    ColoredDrawer drawer;
    field->Paint(drawer);
    std::vector<std::string> drawn;
    // Colour lookups are filtered out by their prefix, so the comparison fixes the order of the
    // drawing calls but not when or how often the style is asked.
    for (const std::string& call : drawer.calls)
      if (call.rfind("GetStyleColor", 0) != 0) drawn.push_back(call);
    const std::string y = std::to_string(c.stripY);
    EXPECT_EQ(drawn, (std::vector<std::string>{
                         "BitBlt (0,0,255,255) (0,0) 0xff 12",
                         c.circle,
                         "BitBlt (272,0,295,255) (0,0) 0xff 12",
                         "Line (264," + y + ") (271," + y + ") pen(80102030,1,1)",
                         "Line (296," + y + ") (304," + y + ") pen(80102030,1,1)",
                     }));
  }
}

}  // namespace

}  // namespace color_field_test
