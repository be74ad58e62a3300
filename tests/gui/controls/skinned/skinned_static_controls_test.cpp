#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/system/YException.h"
#include "gui/binding/skinned/YSkinnedImage.h"
#include "gui/binding/skinned/YSkinnedNeedle.h"
#include "gui/binding/skinned/YSkinnedText.h"
#include "gui/binding/skinned/YSkinnedValueSetter.h"
#include "gui/styles/StyleVocabulary.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/skinned/SkinnedFixtures.h"
#include "tests/gui/controls/standard/ValueControlSupport.h"
#include "tests/support/RecordingDrawer.h"
#include "values/YDoubleValue.h"

// The image, needle, value setter and text controls.
namespace {

class SkinnedStaticControlsTest : public ControlTest {
 protected:
  void SetUp() override {
    YFont::StartFontEngine();
    ControlTest::SetUp();
    window = MakeWindow({400, 400}, false);
    skin.Add("picture", 30, 20);
    skin.Add("greyed", 10, 10);
  }
  void TearDown() override {
    ControlTest::TearDown();
    YFont::StopFontEngine();
  }
  static std::vector<std::string> Paint(YControl& control) {
    RecordingDrawer drawer;
    drawer.clip = {0, 0, 399, 399};
    control.PaintBackground(drawer);
    return drawer.calls;
  }

  FakeSkin skin;
  LogControl* window = nullptr;
};

TEST_F(SkinnedStaticControlsTest, AnImageTakesItsSizeDimsWhenDisabledAndTakesNoInput) {
  ControlNode node;
  node.Text("image", "picture").Int("alpha", 200);
  YSkinnedImage image(window, YString("Image"));
  image.ReadTemplate(*node, skin.repository);
  EXPECT_EQ(image.GetSize().width, 30);
  EXPECT_EQ(image.GetSize().height, 20);
  EXPECT_TRUE(image.HasFlag(flags::kMouseTransparent));
  EXPECT_FALSE(image.HasFlag(flags::kTabStop));
  EXPECT_EQ(image.GetControlType(), style::kLookStatic);
  image.Place({0, 0}, image.GetSize());
  EXPECT_EQ(Paint(image), (std::vector<std::string>{"StretchBlt (0,0,29,19) (0,0,29,19) 0xc8 1"}));
  image.SetFlag(flags::kEnabled, false);
  // ((200 + 1) x 30) / 256.
  EXPECT_EQ(Paint(image), (std::vector<std::string>{"StretchBlt (0,0,29,19) (0,0,29,19) 0x17 1"}));
  // A disabled image of its own at full alpha; without any image 0 x 0 and nothing painted.
  ControlNode both;
  both.Text("imagedisabled", "greyed");
  YSkinnedImage only(window, YString("Image"));
  only.ReadTemplate(*both, skin.repository);
  EXPECT_EQ(only.GetSize().width, 10);
  ControlNode missing;
  missing.Text("image", "no such image");
  YSkinnedImage none(window, YString("Image"));
  none.ReadTemplate(*missing, skin.repository);
  EXPECT_EQ(none.GetSize().width, 0);
  EXPECT_TRUE(Paint(none).empty());
}

TEST_F(SkinnedStaticControlsTest, TheNeedleKeepsItsLengthBetweenTheTwoDirections) {
  YDoubleValue value;
  YSkinnedNeedle needle(window, YString("Needle"), &value);
  needle.Place({10, 20}, {100, 100});
  ControlNode node;
  node.Text("size", "100,100").Text("center", "60,70").Text("min", "60,120").Text("max", "110,70");
  needle.ReadTemplate(*node, skin.repository);
  struct Row {
    double value;
    double x;
    double y;
  };
  const double diagonal = 50.0 / std::sqrt(2.0);
  for (const Row& row : {Row{0.0, 50, 100}, Row{1.0, 100, 50}, Row{0.5, 50 + diagonal, 50 + diagonal}}) {
    value.SetNormalized(row.value);
    EXPECT_NEAR(needle.GetEndPoint().x, row.x, 1e-9) << row.value;
    EXPECT_NEAR(needle.GetEndPoint().y, row.y, 1e-9) << row.value;
  }
  value.SetNormalized(0.0);
  needle.SetScale(1.5, 1.5);
  EXPECT_EQ(Paint(needle), (std::vector<std::string>{"LineToF (75,75) (75,150) pen(ff000000,6,1)"}));
  needle.SetFlag(flags::kEnabled, false);
  EXPECT_EQ(Paint(needle), (std::vector<std::string>{"LineToF (75,75) (75,150) pen(1e000000,6,1)"}));

  // Opposite directions half way: no length, and no NaN.
  ControlNode opposite;
  opposite.Text("size", "100,100").Text("center", "60,70").Text("min", "10,70").Text("max", "110,70");
  opposite.Int("linewidth", 0);
  needle.SetScale(1.0, 1.0);
  needle.ReadTemplate(*opposite, skin.repository);
  value.SetNormalized(0.5);
  EXPECT_DOUBLE_EQ(needle.GetEndPoint().x, 50);
  EXPECT_DOUBLE_EQ(needle.GetEndPoint().y, 50);
  needle.SetFlag(flags::kEnabled, true);
  EXPECT_EQ(Paint(needle), (std::vector<std::string>{"LineToF (50,50) (50,50) pen(ff000000,1,1)"}));

  ControlNode partial;
  partial.Text("size", "100,100").Text("center", "60,70").Text("min", "10,70");
  try {
    needle.ReadTemplate(*partial, skin.repository);
    ADD_FAILURE() << "no error";
  } catch (const YException& error) {
    EXPECT_EQ(Narrow(error.GetMessage()), "Could not find required attribute (max).");
  }
}

TEST_F(SkinnedStaticControlsTest, TheValueSetterSetsItsTargetWithinTheRange) {
  RecordingMenus menus;
  struct Row {
    const char* name;
    const char* valueText;
    const char* ratio;
    double expected;
  };
  for (const Row& row : {Row{"ratio", "0.9", "0.25", 0.25}, Row{"text", "0.75", nullptr, 0.75},
                         Row{"ratio above 1", "0", "1.7", 1.0}, Row{"text beyond the range", "-3", nullptr, 0.0}}) {
    TextParameter parameter;
    YSkinnedValueSetter setter(window, YString("Set"));
    setter.SetParameter(&parameter);
    ControlNode node;
    node.Text("size", "20,10").Text("value", row.valueText);
    if (row.ratio != nullptr) node.Text("ratio", row.ratio);
    setter.ReadTemplate(*node, skin.repository);
    setter.Place({0, 0}, setter.GetSize());
    for (int click = 0; click < 2; ++click) {
      parameter.value.SetNormalized(0.5);
      YInputEvent press = MakeInput(YInputEvent::kLeftDown, 5, 5);
      EXPECT_EQ(setter.OnEvent(&press), 1);
      EXPECT_DOUBLE_EQ(parameter.value.GetNormalized(), row.expected) << row.name;
    }
    EXPECT_EQ(setter.GetCursorShape({5, 5}), 4);
    EXPECT_TRUE(Paint(setter).empty());
  }
  // The right button still offers the help.
  TextParameter parameter;
  YSkinnedValueSetter setter(window, YString("Set"));
  setter.SetParameter(&parameter);
  setter.SetHelpText(YString("Sets the band to its default."));
  YInputEvent release = MakeInput(YInputEvent::kRightUp, 5, 5);
  setter.OnEvent(&release);
  EXPECT_EQ(menus.shown.size(), 1u);
  ControlNode unsized;
  unsized.Text("value", "1");
  EXPECT_THROW(setter.ReadTemplate(*unsized, skin.repository), YException);
}

TEST_F(SkinnedStaticControlsTest, TheTextIsTransformedOnceAndDimmedWhenDisabled) {
  ControlNode node;
  node.Text("size", "80,20").Text("text", "gain 3 dB").Int("uppercase", 1).Int("removeunits", 1);
  node.Text("font", "DejaVu Sans").Double("fontheight", 12).Text("fontshift", "2,1");
  YSkinnedText text(window, YString("Text"));
  text.ReadTemplate(*node, skin.repository);
  EXPECT_EQ(Narrow(text.GetText()), "GAIN");
  EXPECT_TRUE(text.HasFlag(flags::kMouseTransparent));
  text.Place({0, 0}, text.GetSize());
  EXPECT_EQ(Paint(text), (std::vector<std::string>{"AlignedTextOut (2,1,81,20) \"GAIN\" 9 0xff000000 1"}));
  text.SetFlag(flags::kEnabled, false);
  EXPECT_EQ(Paint(text), (std::vector<std::string>{"AlignedTextOut (2,1,81,20) \"GAIN\" 9 0x1e000000 1"}));
  ControlNode empty;
  empty.Text("size", "80,20");
  YSkinnedText blank(window, YString("Text"));
  blank.ReadTemplate(*empty, skin.repository);
  EXPECT_TRUE(Paint(blank).empty());
  ControlNode unsized;
  YSkinnedText failing(window, YString("Text"));
  EXPECT_THROW(failing.ReadTemplate(*unsized, skin.repository), YException);
}

}  // namespace
