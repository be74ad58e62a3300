/*
 * Checks a control that paints a parameter's text over a skin image, with a bar for the
 * parameter's normalized value. Make reads a template and places the control, and Paint records
 * the drawing calls as strings, so the tests compare exact rectangles, colours and order. The
 * fixture's one parameter backs each control, so a test changes it and paints again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/binding/skinned/YSkinnedValueControl.h"
#include "plugin/parameters/YParameter.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/skinned/SkinnedFixtures.h"
#include "tests/support/RecordingDrawer.h"
#include "values/YDoubleValue.h"

namespace {

class SkinnedValueControlTest : public ControlTest {
 protected:
  void SetUp() override {
    // The font engine starts before the base fixture is set up and stops after it is torn down, so
    // it runs for as long as the window does.
    YFont::StartFontEngine();
    ControlTest::SetUp();
    // The text is fixed here and does not follow the value: it stays 0.50 when a test sets the
    // value to 0.25.
    parameter.SetText(YString("0.50"));
    window = MakeWindow({200, 100}, false);
    skin.Add("field", 80, 20);
    skin.Add("fieldoff", 80, 20);
  }
  void TearDown() override {
    ControlTest::TearDown();
    YFont::StopFontEngine();
  }
  YSkinnedValueControl* Make(ControlNode& node) {
    auto* control = new YSkinnedValueControl(window, YString("Value"), &parameter);
    node.Text("font", "DejaVu Sans");
    control->ReadTemplate(*node, skin.repository);
    control->Place({0, 0}, control->GetSize());
    return control;
  }
  static std::vector<std::string> Paint(YSkinnedValueControl& control) {
    RecordingDrawer drawer;
    drawer.clip = {0, 0, 199, 99};
    control.PaintBackground(drawer);
    return drawer.calls;
  }

  TextParameter parameter;
  FakeSkin skin;
  LogControl* window = nullptr;
};

TEST_F(SkinnedValueControlTest, PaintsBackgroundBarAndText) {
  ControlNode node;
  node.Text("image", "field").Int("hl", 1).Text("hlborder", "2,3");
  YSkinnedValueControl* control = Make(node);
  EXPECT_EQ(PlacedRect(control), "0,0 80x20");
  // The text colour at alpha FF: (255 + 1) * 52 / 256 = 52.
  EXPECT_EQ(control->GetBarColor(), 0x34000000u);
  // 0.25 * 75 is 18.75, rounded to 19; added to the left border of 2 it puts the bar's inclusive
  // right edge at 21.
  parameter.value.SetNormalized(0.25);
  const std::vector<std::string> calls = Paint(*control);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0], "BitBlt (0,0,79,19) (0,0) 0xff 1");
  // Extent 2..77: from the origin 0 to round(0.25 * 75) = 19.
  EXPECT_EQ(calls[1], "FillRectangle (2,3,21,16) 0x34000000 1");
  // Centred both ways (9) on one line (16): a value never breaks before its unit.
  EXPECT_EQ(calls[2], "AlignedTextOut (0,0,79,19) \"0.50\" 25 0xff000000 1");
  // At its origin: a bar one pixel wide.
  parameter.value.SetNormalized(0.0);
  EXPECT_EQ(Paint(*control)[1], "FillRectangle (2,3,2,16) 0x34000000 1");
  // No text: nothing at all.
  parameter.SetText(YString());
  EXPECT_TRUE(Paint(*control).empty());
}

TEST_F(SkinnedValueControlTest, DisabledDimsBarAndTextAndUsesTheDisabledImage) {
  struct Row {
    // A disabled image of its own is painted at full alpha 0xff; without one the normal image is
    // dimmed to 0x64. Bar and text are dimmed either way.
    bool withDisabledImage;
    std::vector<std::string> expected;
  };
  const std::vector<Row> rows = {
      // (255 + 1) * 100 / 256 = 100 for the image, (0x34 + 1) * 100 / 256 = 20 for the bar.
      {false,
       {"BitBlt (0,0,79,19) (0,0) 0x64 1", "FillRectangle (0,0,0,19) 0x14000000 1",
        "AlignedTextOut (0,0,79,19) \"0.50\" 25 0x64000000 1"}},
      {true,
       {"BitBlt (0,0,79,19) (0,0) 0xff 1", "FillRectangle (0,0,0,19) 0x14000000 1",
        "AlignedTextOut (0,0,79,19) \"0.50\" 25 0x64000000 1"}},
  };
  for (const Row& row : rows) {
    ControlNode node;
    node.Text("image", "field").Int("hl", 1).Int("disabledalpha", 100);
    if (row.withDisabledImage) node.Text("imagedisabled", "fieldoff");
    YSkinnedValueControl* control = Make(node);
    control->SetEnabled(false);
    EXPECT_EQ(Paint(*control), row.expected) << row.withDisabledImage;
    delete control;
  }
}

TEST_F(SkinnedValueControlTest, BarOffWithoutHlAndPlainLookWithoutSkinImage) {
  ControlNode node;
  node.Text("image", "field").Text("hlcolor", "FF0000FF");
  YSkinnedValueControl* control = Make(node);
  // The top byte is the alpha: without hl it is 0 even though hlcolor names an opaque colour, so
  // Paint records just the image and the text.
  EXPECT_EQ(control->GetBarColor() >> 24, 0u);
  EXPECT_EQ(Paint(*control).size(), 2u);
  ControlNode missing;
  // A name the skin does not hold is no error: the control takes its plain look and a size of 32 x
  // 32.
  missing.Text("image", "notinskin");
  YSkinnedValueControl* plain = Make(missing);
  EXPECT_TRUE(plain->PaintsPlainLook());
  EXPECT_EQ(plain->GetLookKind(), YSkinnedValueControl::kPlainLookKind);
  EXPECT_EQ(PlacedRect(plain), "0,0 32x32");
}

}  // namespace
