/*
 * Checks how a YProgressBar turns its range and value into a fraction and a percent text, how it
 * reads them from a description, and which size it asks for. The fraction is (value - minimum) /
 * (maximum - minimum) and is not clamped. The text is that fraction in whole percent, while the
 * size does not follow the value.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "gui/controls/standard/YProgressBar.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"
#include "tests/gui/controls/standard/TextStyle.h"
#include "tests/gui/controls/standard/ValueControlSupport.h"

namespace {

struct ProgressBarTest : ControlTest {};

TEST_F(ProgressBarTest, PercentTextRoundsHalfToEvenAndShowsWhatLiesOutsideTheRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  struct Case {
    double minimum;
    double maximum;
    double value;
    const char* text;
    double normalized;
  };
  // A half goes to the even neighbour: 42.5 to 42, 43.5 to 44. A reversed range works because both
  // differences are negative: (25 - 100) / (0 - 100) = 0.75. A range of no or almost no width,
  // 5..5 or 0..1e-11, counts as full.
  const Case cases[] = {
      {0, 100, 42.5, "42%", 0.425}, {0, 100, 43.5, "44%", 0.435},   {0, 100, 150, "150%", 1.5},
      {0, 100, -10, "-10%", -0.1},  {0, 100, -0.4, "0%", -0.004},    {5, 5, 3, "100%", 1.0},
      {0, 1e-11, 0, "100%", 1.0},   {10, 20, 15, "50%", 0.5},        {100, 0, 25, "75%", 0.75},
      {0, 100, nan, "0%", nan},     {0, 100, infinity, "0%", infinity},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " at " << c.value);
    YProgressBar bar(desktop);
    bar.SetMinimum(c.minimum);
    bar.SetMaximum(c.maximum);
    bar.SetProgress(c.value);
    EXPECT_EQ(Narrow(bar.GetPercentText()), c.text);
    const double normalized = bar.GetNormalizedValue(c.value);
    // NaN equals nothing, not even itself, so it needs its own check; infinity compares equal and
    // can take the other branch.
    if (std::isnan(c.normalized)) {
      EXPECT_TRUE(std::isnan(normalized));
    } else {
      EXPECT_DOUBLE_EQ(normalized, c.normalized);
    }
  }
}

TEST_F(ProgressBarTest, DescriptionSetsTheRangeAndValueInAnyOrder) {
  YProgressBar bar(desktop);
  YXMLItem node(YString::Literal("progressbar"));
  const auto set = [&node](const YHashedName& key, const char* text) {
    YVariant value;
    value.SetString(YString::FromLatin1(text));
    node.SetAttribute(key, value);
  };
  set("min", "50");
  set("max", "10");
  bar.ReadDefinition(node);
  EXPECT_EQ(bar.GetMinimum(), 50);
  EXPECT_EQ(bar.GetMaximum(), 10);
  // No value has been given yet, so 0 stays, although it lies outside 50..10.
  EXPECT_EQ(bar.GetProgress(), 0);
  set("value", "30");
  // Reads the whole node again, now with the value: (30 - 50) / (10 - 50) = 0.5.
  bar.ReadDefinition(node);
  EXPECT_EQ(Narrow(bar.GetPercentText()), "50%");
}

TEST_F(ProgressBarTest, ContentSizeIsThatOfAFullBarWhateverTheValue) {
  TextStyle text;
  ASSERT_TRUE(text.loaded);
  desktop->SetDefaultStyle(&text);
  LogControl* window = MakeWindow({200, 40});
  auto* bar = new YProgressBar(window);
  // "7%" has fewer characters and "12345%" more, so a size that followed the value would show.
  const YSize full = text.font.GetTextExtent(YString::Literal("100%"));
  for (const double value : {0.0, 7.0, 100.0, 12345.0}) {
    bar->SetProgress(value);
    std::int32_t width = 0, height = 0;
    bar->GetContentSize(width, height);
    EXPECT_EQ(width, full.width);
    EXPECT_EQ(height, full.height);
  }
  EXPECT_EQ(bar->GetCustomGUIFlags(), 0x01);
  EXPECT_EQ(bar->GetLayoutRatioY(), 0);
  EXPECT_FALSE(bar->HasFlag(flags::kTabStop));
  YXMLItem help;
  bar->ExportHelp(help);
  // GetAttribute() below takes no key and reads the attribute found here, so the two calls belong
  // together.
  ASSERT_TRUE(help.HasAttribute("controlname"));
  EXPECT_EQ(Narrow(help.GetAttribute().AsString()), "Progress-bar");
  // The text style is a local object, so the window goes and the fixture's style returns before it
  // is destroyed.
  windows.clear();
  desktop->SetDefaultStyle(&style);
}

}  // namespace
