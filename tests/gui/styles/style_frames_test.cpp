/*
 * Tests the frame arithmetic of a style: frame and content rectangles, sizes with and without the
 * frame, the caption line and collapsing. FramedStyle replaces the two inputs of that arithmetic,
 * caption height and look borders, with fixed numbers, so each expected rectangle can be worked
 * out by hand. The window borders, 6 and 7, come from the definition read in SetUp.
 */
#include "StyleTestSupport.h"

namespace {

// Look borders and caption heights of its own, so that the frame arithmetic shows.
class FramedStyle : public YTexturedStyle {
 public:
  // Outside a window frame 3 is added, so the height shows which flag the caller passed: type 2
  // gives 23 there and 20 inside.
  std::int32_t GetCaptionHeight(std::int32_t, std::int32_t captionType, bool windowFrame) override {
    return captionType * 10 + (windowFrame ? 0 : 3);
  }
  // Flag 0 gives the borders of the frame and any other flag those of the content. Kind 5 is
  // negative, so it reaches beyond the control.
  YSize GetLookBorders(std::int32_t lookKind, std::int32_t flag) override {
    if (lookKind == 5) return {-3, -1};
    return flag == 0 ? YSize{2, 3} : YSize{4, 5};
  }
};

class StyleFrames : public StyleFonts {
 protected:
  void SetUp() override {
    StyleFonts::SetUp();
    LoadLibrary(style, StyleLibrary(DefinitionXML("WindowBorderSizeX=\"6\" WindowBorderSizeY=\"7\"")));
    style.ReadDefinition(nullptr);
  }
  void TearDown() override {
    owned.reset();
    StyleFonts::TearDown();
  }
  // Its fonts go before the font engine.
  std::unique_ptr<FramedStyle> owned = std::make_unique<FramedStyle>();
  // Declared after owned because members are initialised in that order. It dangles once TearDown
  // has reset owned.
  FramedStyle& style = *owned;
};

std::string Text(const YRect& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
         std::to_string(rect.bottom);
}

TEST_F(StyleFrames, FramesAndContentComeFromTheBordersAndTheCaption) {
  struct Row {
    const char* name;
    bool windowFrame;
    std::int32_t captionType;
    bool collapsed;
    const char* frame;
    const char* content;
    std::int32_t addedX;
    std::int32_t addedY;
    YSize forContent;
    YSize collapsedSize;
  };
  // 100 x 50, collapsed to (120, 12) when collapsed.
  const Row rows[] = {
      {"plain", false, 0, false, "2,3,97,46", "4,5,95,44", 104, 56, {24, 16}, {0, 10}},
      {"captioned", false, 2, false, "2,23,97,46", "4,23,95,44", 104, 56, {24, 36}, {0, 23}},
      {"window", true, 1, false, "6,10,93,42", "6,10,93,42", 112, 64, {32, 27}, {0, 10}},
      {"collapsed", false, 0, true, "2,3,117,8", "4,5,115,6", 104, 56, {24, 16}, {0, 10}},
  };
  for (const Row& row : rows) {
    FakeStyledControl control;
    control.windowFrame = row.windowFrame;
    control.captionType = row.captionType;
    control.collapsed = row.collapsed;
    control.collapsedSize = {120, 12};
    YRect frame;
    YRect content;
    style.GetContentRect(control, frame, content);
    EXPECT_EQ(Text(frame), row.frame) << row.name;
    EXPECT_EQ(Text(content), row.content) << row.name;
    // AddFrame counts the border on both sides and leaves the caption out, which is why the
    // captioned row also gives 50 + 2 * 3 = 56.
    EXPECT_EQ(style.AddFrame(control, false, 100), row.addedX) << row.name;
    EXPECT_EQ(style.AddFrame(control, true, 50), row.addedY) << row.name;
    EXPECT_EQ(style.RemoveFrame(control, false, row.addedX), 100) << row.name;
    EXPECT_EQ(style.GetSizeForContent(control, {20, 10}, false), row.forContent) << row.name;
    // The base rule; the textured style's own, from its caption looks, comes with the caption row.
    EXPECT_EQ(style.YStyle::GetCollapsedSize(control), row.collapsedSize) << row.name;
  }
}

TEST_F(StyleFrames, TheCaptionLineDecidesWhatCountsAsCaption) {
  FakeStyledControl control;
  // With caption type 0 the content border of 5 exceeds the caption's 3, so 4 is the last line
  // inside. Type 3 gives 3 * 10 + 3 = 33 below, even for a window.
  EXPECT_TRUE(style.IsInCaption(control, {0, 4}));
  EXPECT_FALSE(style.IsInCaption(control, {0, 5}));
  control.captionType = 3;
  control.windowFrame = true;
  // The caption line ignores the window flag.
  EXPECT_TRUE(style.IsInCaption(control, {0, 32}));
  EXPECT_FALSE(style.IsInCaption(control, {0, 33}));
}

TEST_F(StyleFrames, NegativeBordersOverhangAndUnknownLooksGetNothing) {
  FakeStyledControl control;
  struct Row {
    std::int32_t kind;
    YSize overhang;
  };
  // The overhang counts both sides, so borders of -3 and -1 give 6 and 2. Positive borders and
  // kinds outside the table give none.
  for (const Row& row : {Row{5, {6, 2}}, Row{3, {0, 0}}, Row{25, {0, 0}}, Row{-1, {0, 0}}}) {
    control.lookKind = row.kind;
    EXPECT_EQ(style.GetFrameOverhang(control), row.overhang) << row.kind;
    EXPECT_EQ(style.GetDefaultLayoutBorder(control), YSize{}) << row.kind;
  }
}

TEST_F(StyleFrames, ACollapsedControlLosesItsHeight) {
  FakeStyledControl control;
  control.minimalSize = {30, 40};
  style.OnCollapsed(control);
  // Only the heights go to zero; the width and the minimum width survive, so the control keeps its
  // place in a row.
  EXPECT_EQ(control.size, (YSize{100, 0}));
  EXPECT_EQ(control.minimalSize, (YSize{30, 0}));
}

TEST_F(StyleFrames, TheNeutralOperationsChangeNothing) {
  FakeStyledControl control;
  // Start values other than zero show that the call overwrites both outputs instead of leaving
  // them untouched.
  std::int32_t width = 40;
  std::int32_t height = 30;
  style.MeasureKnobTexts(control, width, height);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  EXPECT_EQ(style.CreateSettingsPanel(&control), nullptr);
  EXPECT_EQ(style.GetCaptionButton(control, nullptr), nullptr);
  YStyleDescription description;
  style.GetDescription(description);
  EXPECT_EQ(description.second, 1);
  EXPECT_TRUE(description.className == YString("YTexturedStyle"));
}

}  // namespace
