#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "foundation/system/YException.h"
#include "gui/binding/skinned/YSkinnedSlider.h"
#include "gui/styles/StyleVocabulary.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/skinned/SkinnedFixtures.h"
#include "tests/gui/controls/standard/ValueControlSupport.h"
#include "tests/support/RecordingDrawer.h"

namespace {

// Sliders over a skin of a 20 x 10 handle and shadow, a 60 x 20 wide handle, and 40 x 200 track
// and highlight images.
class SkinnedSliderTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    window = MakeWindow({400, 400}, false);
    skin.Add("handle", 20, 10);
    skin.Add("shadow", 20, 10);
    skin.Add("wide", 60, 20);
    skin.Add("track", 40, 200);
    skin.Add("glow", 40, 200);
  }

  YSkinnedSlider* Read(ControlNode& node, TextParameter* bound = nullptr) {
    auto* slider = new YSkinnedSlider(window, YString("Slider"), bound);
    slider->ReadTemplate(*node, skin.repository);
    slider->Place({0, 0}, slider->GetSize());
    return slider;
  }
  YSkinnedSlider* ReadAt(ControlNode& node, double normalized, double centre = 0.0) {
    parameter.value.Centre = centre;
    parameter.value.SetNormalized(normalized);
    return Read(node, &parameter);
  }
  static std::vector<std::string> Paint(YSkinnedSlider& slider) {
    RecordingDrawer drawer;
    drawer.clip = {0, 0, 399, 399};
    slider.PaintBackground(drawer);
    return drawer.calls;
  }
  static bool Has(const std::vector<std::string>& calls, const std::string& prefix) {
    return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
  }

  FakeSkin skin;
  TextParameter parameter;
  LogControl* window = nullptr;
};

TEST_F(SkinnedSliderTest, OrientationAndSizeFollowTheNode) {
  struct Row {
    const char* name;
    std::function<void(ControlNode&)> attributes;
    bool vertical;
    YSize size;
  };
  const std::vector<Row> rows = {
      {"tall size", [](ControlNode& n) { n.Text("size", "40,200").Text("image", "handle"); }, true, {40, 200}},
      {"wide size", [](ControlNode& n) { n.Text("size", "200,40").Text("image", "handle"); }, false, {200, 40}},
      {"square size", [](ControlNode& n) { n.Text("size", "40;40").Text("image", "handle"); }, true, {40, 40}},
      {"vertical 0 over a tall size", [](ControlNode& n) { n.Text("size", "40,200").Int("vertical", 0); }, false,
       {40, 200}},
      {"no size: a wide image still vertical, height given",
       [](ControlNode& n) { n.Text("image", "wide").Int("height", 120); }, true, {60, 120}},
      {"no size, horizontal: width as text",
       [](ControlNode& n) { n.Text("image", "wide").Int("vertical", 0).Text("width", "150px"); }, false, {150, 20}},
      {"no size, horizontal, no width", [](ControlNode& n) { n.Text("image", "wide").Int("vertical", 0); }, false,
       {0, 20}},
      {"no size, a long width holds at the limit",
       [](ControlNode& n) { n.Text("image", "wide").Int("vertical", 0).Text("width", "99999999999"); }, false,
       {2147483647, 20}},
      {"no size: the background's size", [](ControlNode& n) { n.Text("image", "handle").Text("imagebg", "track"); },
       true, {40, 200}},
  };
  for (const Row& row : rows) {
    ControlNode node;
    row.attributes(node);
    auto* slider = new YSkinnedSlider(window, YString("Slider"), nullptr);
    slider->ReadTemplate(*node, skin.repository);
    EXPECT_EQ(slider->IsVertical(), row.vertical) << row.name;
    EXPECT_EQ(slider->GetSize().width, row.size.width) << row.name;
    EXPECT_EQ(slider->GetSize().height, row.size.height) << row.name;
    EXPECT_FALSE(slider->PaintsPlainLook()) << row.name;
    delete slider;
  }
}

TEST_F(SkinnedSliderTest, ReadingFailsWithTheExactTextsAndAMissingHandleFallsToTheStyle) {
  const std::vector<std::pair<std::function<void(ControlNode&)>, const char*>> rows = {
      {[](ControlNode&) {}, "Slider requires size if there are no images."},
      {[](ControlNode& n) { n.Text("imagebg", "track"); }, "Slider requires size if there are no images."},
      {[](ControlNode& n) { n.Text("image", "handle"); }, "Could not find required attribute (height)."},
  };
  for (const auto& [attributes, message] : rows) {
    ControlNode node;
    attributes(node);
    YSkinnedSlider slider(window, YString("Slider"), nullptr);
    try {
      slider.ReadTemplate(*node, skin.repository);
      ADD_FAILURE() << "no error for " << message;
    } catch (const YException& error) {
      EXPECT_EQ(Narrow(error.GetMessage()), message);
    }
  }
  for (const auto& [size, kind, expected] :
       {std::tuple{"", style::kLookVTracker, YSize{32, 32}}, std::tuple{"90,30", style::kLookTracker, YSize{90, 30}}}) {
    ControlNode node;
    node.Text("image", "no such image");
    if (*size != '\0') node.Text("size", size);
    YSkinnedSlider slider(window, YString("Slider"), nullptr);
    slider.ReadTemplate(*node, skin.repository);
    EXPECT_TRUE(slider.PaintsPlainLook());
    EXPECT_EQ(slider.GetControlType(), kind);
    EXPECT_EQ(slider.GetSize().width, expected.width);
    EXPECT_EQ(slider.GetSize().height, expected.height);
  }
}

TEST_F(SkinnedSliderTest, TheHandleRunsTheTrackLessTheBorderAndFollowsThePath) {
  // Vertical, 20 x 110, handle 10 high: the border counts only with a background.
  struct Row {
    const char* name;
    bool background;
    double value;
    double top;
    double bottom;
  };
  for (const Row& row : {Row{"bottom less border", true, 0.0, 95, 104}, Row{"top less border", true, 1.0, 5, 14},
                         Row{"no background: border unread", false, 0.0, 100, 109}}) {
    ControlNode node;
    node.Text("size", "20,110").Text("image", "handle").Int("border", 5);
    if (row.background) node.Text("imagebg", "track");
    YSkinnedSlider* slider = ReadAt(node, row.value);
    const YRectF rect = slider->GetHandleRect();
    EXPECT_DOUBLE_EQ(rect.top, row.top) << row.name;
    EXPECT_DOUBLE_EQ(rect.bottom, row.bottom) << row.name;
    EXPECT_DOUBLE_EQ(rect.left, 0) << row.name;
    EXPECT_DOUBLE_EQ(rect.right, 19) << row.name;
    delete slider;
  }
  {
    // Horizontal 110 x 20: the handle scaled to the height is 40 wide.
    ControlNode node;
    node.Text("size", "110,20").Text("image", "handle");
    YSkinnedSlider* slider = ReadAt(node, 0.5);
    EXPECT_DOUBLE_EQ(slider->GetHandleRect().left, 35);
    EXPECT_DOUBLE_EQ(slider->GetHandleRect().right, 74);
    delete slider;
  }
  // Path mode at scale 1.5: centred on pos0, pos1 and pos2 times the scale.
  ControlNode node;
  node.Text("size", "100,100").Text("image", "handle").Text("pos0", "10,90").Text("pos1", "50,50");
  node.Text("pos2", "90;10");
  for (const auto& [value, x, y] : {std::tuple{0.0, 10, 90}, std::tuple{0.5, 50, 50}, std::tuple{1.0, 90, 10},
                                    std::tuple{0.25, 30, 70}}) {
    YSkinnedSlider* slider = ReadAt(node, value);
    ASSERT_TRUE(slider->IsPathMode());
    slider->SetScale(1.5, 1.5);
    const YRectF rect = slider->GetHandleRect();
    EXPECT_DOUBLE_EQ((rect.left + rect.right) / 2, x * 1.5) << value;
    EXPECT_DOUBLE_EQ((rect.top + rect.bottom) / 2, y * 1.5) << value;
    EXPECT_DOUBLE_EQ(rect.right - rect.left, 30) << value;
    delete slider;
  }
  // "pos0" without "size" is not read; without "pos1" and "pos2" the path ends at 0, 0.
  ControlNode noSize;
  noSize.Text("image", "handle").Int("height", 100).Text("pos0", "10,90");
  YSkinnedSlider* unsized = ReadAt(noSize, 0.0);
  EXPECT_FALSE(unsized->IsPathMode());
  delete unsized;
  ControlNode partial;
  partial.Text("size", "100,100").Text("image", "handle").Text("pos0", "10,90");
  YSkinnedSlider* toOrigin = ReadAt(partial, 1.0);
  EXPECT_DOUBLE_EQ(toOrigin->GetHandleRect().left, -10);
  EXPECT_DOUBLE_EQ(toOrigin->GetHandleRect().top, -5);
  delete toOrigin;
}

TEST_F(SkinnedSliderTest, HighlightCoversOriginToValueAndTheHandleComesLast) {
  {
    // Without a value: the lower half lit, the handle at 0.
    ControlNode node;
    node.Text("size", "20,101").Text("image", "handle").Text("color", "FF000080");
    YSkinnedSlider* slider = Read(node);
    EXPECT_EQ(Paint(*slider), (std::vector<std::string>{"FillRectangle (0,50,19,100) 0x80ff0000 1",
                                                        "StretchBltF (0,91,19,100) (0,0,19,9) 0xff 1"}));
    delete slider;
  }
  {
    // Within 0.001 of the origin: a value strip one pixel long, no highlight image.
    ControlNode node;
    node.Text("size", "20,101").Text("image", "handle").Text("color", "FF0000FF").Text("imagehighlight", "glow");
    YSkinnedSlider* slider = ReadAt(node, 0.3005, 0.3);
    const std::vector<std::string> calls = Paint(*slider);
    EXPECT_TRUE(Has(calls, "FillRectangle (0,70,19,70) 0xffff0000 1"));
    EXPECT_FALSE(Has(calls, "SetClipRect"));
    delete slider;
  }
  // Every layer, 0.25 above an origin of 0.5, disabled without disabled images but for the handle.
  ControlNode node;
  node.Text("size", "40,200").Text("image", "handle").Text("imagedisabled", "wide").Text("imageshadow", "shadow");
  node.Text("imagebg", "track").Text("imagehighlight", "glow").Text("colorbg", "0000FFFF").Text("color", "00FF00FF");
  node.Text("bgsmaller", "2,4").Text("bgshift", "1,0").Int("start", 10).Int("shadowalpha", 128);
  node.Int("highlightalpha", 200).Int("subpixel", 0).Int("disabledalpha", 100);
  YSkinnedSlider* slider = ReadAt(node, 0.75, 0.5);
  const std::vector<std::string> enabled = Paint(*slider);
  // Track (3, 4, 38, 195); length 191 - 20: the highlight spans 185 - round(0.75 x 171) to 185 - round(0.5 x 171).
  EXPECT_EQ(enabled.front(), "FillRectangle (0,0,39,199) 0xff0000ff 1");
  EXPECT_TRUE(Has(enabled, "FillRectangle (3,57,38,99) 0xff00ff00 1"));
  EXPECT_TRUE(Has(enabled, "SetClipRect (3,57,38,99)"));
  // The handle 20 high at 0.75 of 180 free rows, in integers: the shadow at half, the handle at full alpha.
  EXPECT_TRUE(Has(enabled, "StretchBlt (0,45,39,64) (0,0,19,9) 0x80 1"));
  EXPECT_EQ(enabled.back(), "StretchBlt (0,45,39,64) (0,0,19,9) 0xff 1");
  slider->SetFlag(flags::kEnabled, false);
  const std::vector<std::string> disabled = Paint(*slider);
  EXPECT_EQ(disabled.front(), "FillRectangle (0,0,39,199) 0x640000ff 1");
  EXPECT_TRUE(Has(disabled, "FillRectangle (3,57,38,99) 0x6400ff00 1"));
  EXPECT_TRUE(Has(disabled, "StretchBlt (0,45,39,64) (0,0,19,9) 0x32 1"));
  EXPECT_EQ(disabled.back(), "StretchBlt (0,45,39,64) (0,0,59,19) 0xff 1");
  delete slider;
}

TEST_F(SkinnedSliderTest, AColorizeChildSplitsTheAdjustments) {
  const auto adjusted = [](const YImageSet& set) {
    return set.GetEntry(0)->GetBitmap().GetPixel(0, 0) != FakeSkin::Solid(0, 0);
  };
  {
    ControlNode node;
    node.Text("size", "40,200").Text("image", "handle").Text("imagebg", "track").Text("AdjustBrightness", "0.5").Text("ColorizeEnable", "1");
    YSkinnedSlider* slider = Read(node);
    EXPECT_TRUE(adjusted(slider->GetImages(YSkinnedSlider::kHandle, false)));
    EXPECT_TRUE(adjusted(slider->GetImages(YSkinnedSlider::kBackground, false)));
    delete slider;
  }
  {
    ControlNode node;
    node.Text("size", "40,200").Text("image", "handle").Text("imagebg", "track").Text("AdjustBrightness", "0.5").Text("ColorizeEnable", "1");
    node.Child("colorize", {{"AdjustBrightness", "0.5"}, {"ColorizeEnable", "1"}});
    YSkinnedSlider* slider = Read(node);
    EXPECT_TRUE(adjusted(slider->GetImages(YSkinnedSlider::kHandle, false)));
    EXPECT_FALSE(adjusted(slider->GetImages(YSkinnedSlider::kBackground, false)));
    delete slider;
  }
  ControlNode node;
  node.Text("size", "40,200").Text("image", "handle").Text("imagebg", "track").Text("AdjustBrightness", "0.5").Text("ColorizeEnable", "1");
  node.Child("colorizebg", {{"AdjustBrightness", "0.5"}, {"ColorizeEnable", "1"}});
  YSkinnedSlider* slider = Read(node);
  EXPECT_FALSE(adjusted(slider->GetImages(YSkinnedSlider::kHandle, false)));
  EXPECT_TRUE(adjusted(slider->GetImages(YSkinnedSlider::kBackground, false)));
  delete slider;
}

TEST_F(SkinnedSliderTest, ZeroSizeImagesDivideNothing) {
  skin.Add("empty", 0, 0);
  for (const char* layer : {"image", "imagebg", "imagehighlight"}) {
    ControlNode node;
    node.Text("size", "40,200").Text("image", "handle").Text(layer, "empty").Text("bgcorner", "3,3").Int("start", 5);
    for (const bool vertical : {true, false}) {
      node.Int("vertical", vertical ? 1 : 0);
      YSkinnedSlider* slider = ReadAt(node, 0.75, 0.25);
      const YRectF rect = slider->GetHandleRect();
      EXPECT_TRUE(std::isfinite(rect.top) && std::isfinite(rect.left) && std::isfinite(rect.bottom)) << layer;
      Paint(*slider);
      delete slider;
    }
  }
}

TEST_F(SkinnedSliderTest, ALeftDragMovesTheHandleWithThePointerAndCtrlKeepsTheFineDrag) {
  // 20 x 110 and a border of 5: the 20 x 10 handle travels 90 pixels upright, 60 lying (40 long).
  struct Row {
    const char* name;
    const char* size;
    bool vertical;
    std::uint8_t modifiers;
    YPoint moved;
    double value;
  };
  for (const Row& row : {Row{"up", "20,110", true, 0, {0, -18}, 0.5 + 18.0 / 90.0},
                         Row{"past the end", "20,110", true, 0, {0, -60}, 1.0},
                         Row{"sideways", "110,20", false, 0, {27, 0}, 0.5 + 27.0 / 60.0},
                         // 4 units a pixel of 4000 for the range: the value control's fine drag.
                         Row{"Ctrl", "20,110", true, YInputEvent::kControl, {0, -18}, 0.5 + 72.0 / 4000.0}}) {
    ControlNode node;
    node.Text("size", row.size).Text("image", "handle").Text("imagebg", "track").Int("border", 5);
    parameter.value.Min = 0.0, parameter.value.Max = 1.0, parameter.value.Inc = 1.0 / 4000.0;
    YSkinnedSlider* slider = ReadAt(node, 0.5);
    ASSERT_EQ(slider->IsVertical(), row.vertical) << row.name;
    const YRectF before = slider->GetHandleRect();
    Send(window, MakeInput(YInputEvent::kLeftDown, 10, 10, row.modifiers));
    Send(window, MakeInput(YInputEvent::kMouseMove, 10 + row.moved.x, 10 + row.moved.y,
                           std::uint8_t(row.modifiers | YInputEvent::kLeftButton)));
    EXPECT_NEAR(slider->GetValue()->GetNormalized(), row.value, 1e-9) << row.name;
    if (row.modifiers == 0 && row.value < 1.0) {
      const YRectF after = slider->GetHandleRect();
      EXPECT_NEAR(after.top - before.top + after.left - before.left, row.moved.x + row.moved.y, 1e-9) << row.name;
    }
    Send(window, MakeInput(YInputEvent::kLeftUp, 10, 10));
    delete slider;
  }
}

TEST_F(SkinnedSliderTest, ConstructionHalvesTheCoarseDragAndReadsTheDragDirection) {
  ControlNode node;
  node.Text("size", "40,200").Text("image", "handle").Int("verticaldragging", 0);
  YSkinnedSlider* slider = Read(node);
  EXPECT_TRUE(slider->HasDragFlag(YValueControl::kSlowCoarseSpeed));
  EXPECT_TRUE(slider->HasDragFlag(YValueControl::kHorizontalDrag));
  EXPECT_EQ(slider->GetControlType(), style::kLookNoBackground);
  delete slider;
}

}  // namespace
