#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "gui/controls/standard/YColorBox.h"
#include "gui/controls/standard/YEdit.h"
#include "gui/controls/standard/YLabel.h"
#include "gui/controls/standard/YPanel.h"
#include "gui/controls/standard/YSplitter.h"
#include "gui/controls/standard/YStatic.h"
#include "gui/controls/standard/YTextControl.h"
#include "gui/drawing/drawer/YOffsetDrawer.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/styles/StyleVocabulary.h"
#include "tests/gui/controls/description/DescriptionCreators.h"
#include "tests/gui/controls/standard/TextStyle.h"
#include "tests/gui/controls/standard/ValueControlSupport.h"

namespace text_controls_test {

namespace {

YString Text(const char* text) { return YString::FromLatin1(text); }

std::string Shown(YTextControl& control) {
  return Narrow(control.GetCaption(nullptr, {}).GetText());
}

class TextControlTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_TRUE(text.loaded);
    desktop->SetDefaultStyle(&text);
    window = MakeWindow({200, 100});
  }
  // The window painted whole into a bitmap; what nothing paints keeps the cleared surface, 0.
  std::unique_ptr<YBitmap> PaintWindow() {
    auto back = std::make_unique<YBitmap>(window->GetSize());
    back->Fill(0xFF000000u);
    window->PaintWhole();
    window->PerformPaintDispatch(*back);
    return back;
  }

  TextStyle text;
  LogControl* window = nullptr;
};

TEST_F(TextControlTest, SharedCaptionChangedThroughAPrivateCopyLeavesTheOtherControlsText) {
  const YCaptionRef shared(Text("Gain"), YCaption::kSingleLineCentred);
  YTextControl first(window, Text("First"), shared);
  YTextControl second(window, Text("Second"), shared);
  second.GetCaptionRef()->SetText(Text("Ratio"));
  EXPECT_EQ(Shown(first), "Gain");
  EXPECT_EQ(Shown(second), "Ratio");

  first.SetText(YCaptionRef(Text("Attack"), 0));
  EXPECT_EQ(Shown(first), "Attack");
  EXPECT_EQ(Shown(second), "Ratio");
}

TEST_F(TextControlTest, MaskTextIsRenderedOnceUntilTheNextPlacement) {
  YTextControl control(window, Text("Vertical"), YCaptionRef(Text("plain"), 0));
  control.SetMaskText(Text("Gain"), 1);
  std::int32_t width = 0;
  std::int32_t height = 0;
  control.GetContentSize(width, height);
  EXPECT_EQ(control.GetMaskRenderCount(), 1);
  const YCaptionRef shown = control.GetCaption(nullptr, {});
  EXPECT_TRUE(shown.Get().HasFlags(YCaption::kHasIcon));
  // Turned a quarter: as wide as the text is high, as high as it is wide.
  const YSize extent = text.font.GetTextExtent(Text("Gain"));
  EXPECT_EQ(width, extent.height);
  EXPECT_EQ(height, extent.width);

  control.GetContentSize(width, height);
  (void)PaintWindow();
  EXPECT_EQ(control.GetMaskRenderCount(), 1);

  control.CommitPlacement();
  control.GetContentSize(width, height);
  EXPECT_EQ(control.GetMaskRenderCount(), 2);
  control.SetMaskText(Text("Gain"), 1);
  control.GetContentSize(width, height);
  EXPECT_EQ(control.GetMaskRenderCount(), 3);
}

TEST_F(TextControlTest, ContentSizeReportsOnlyTheAxesItsFlagsName) {
  const YString caption = Text("Kelvory gain");
  const std::int32_t textWidth = text.font.GetTextWidth(caption);
  const std::int32_t lineHeight = text.font.GetTextExtent(caption).height;
  struct Case {
    std::uint8_t flags;
    std::int32_t width;
    std::int32_t height;
  };
  const Case cases[] = {{0, -7, -7}, {1, textWidth, -7}, {2, -7, lineHeight}, {3, textWidth, lineHeight}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.flags));
    YTextControl control(window, Text("T"), YCaptionRef(caption, YCaption::kSingleLineCentred));
    control.SetContentSizeFlags(c.flags);
    std::int32_t width = -7;
    std::int32_t height = -7;
    control.GetContentSize(width, height);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
  }
}

TEST_F(TextControlTest, PlasticTextReportsItsWidestWordAndWrapsToAWidth) {
  YTextControl control(window, Text("T"), YCaptionRef(Text("a threshold b"), 0));
  control.SetFlag(flags::kPlastic, true);
  std::int32_t width = 0;
  std::int32_t height = 0;
  control.GetContentSize(width, height);
  EXPECT_EQ(width, text.font.GetTextWidth(Text("threshold")));
  const std::int32_t line = text.font.GetTextExtent(Text("a")).height;
  EXPECT_EQ(height, line);
  // At the widest word's width the three words take three lines; the width for that height is
  // the widest word again.
  EXPECT_EQ(control.ComputePlasticSize(0, width), 3 * line);
  EXPECT_EQ(control.ComputePlasticSize(1, 3 * line), width);
}

TEST_F(TextControlTest, LabelAddsTheStylesLabelGapToItsWidth) {
  text.metrics[YLabel::kMetricLabelGap] = 9;
  YLabel label(window, Text("L"), YCaptionRef(Text("Release"), YCaption::kSingleLineCentred));
  std::int32_t width = 0;
  std::int32_t height = 0;
  label.GetContentSize(width, height);
  EXPECT_EQ(width, text.font.GetTextWidth(Text("Release")) + 9);
  EXPECT_EQ(label.GetLayoutPlacement(), 1);
  EXPECT_EQ(label.GetLayoutRatioX(), 0);
  EXPECT_EQ(label.GetControlType(), style::kLookStatic);
  EXPECT_FALSE(label.HasFlag(flags::kTabStop));
}

TEST_F(TextControlTest, ColorBoxShowsItsOwnColourOnlyWithAnAlpha) {
  text.colors[1] = 0xFF40C0FFu;
  text.colors[3] = 0xFF80FF80u;
  struct Case {
    std::uint32_t color;
    std::uint8_t opacity;
    std::uint32_t styleAlpha1;
    std::uint32_t shown;
  };
  // Alpha chain: a1 = ((a + 1) * opacity) >> 8, then ((a1 + 1) * alpha of style colour 1) >> 8.
  const Case cases[] = {
      {0x00FF0000u, 255, 0xFF, 0xFF80FF80u},  // no alpha: style colour 3
      {0xFFFF0000u, 255, 0xFF, 0xFFFF0000u},
      {0xFFFF0000u, 128, 0xFF, 0x80FF0000u},
      {0xFFFF0000u, 255, 0x80, 0x80FF0000u},
      {0x40FF0000u, 255, 0xFF, 0x40FF0000u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.color << " " << int(c.opacity) << " " << c.styleAlpha1);
    text.colors[1] = (c.styleAlpha1 << 24) | 0x40C0FFu;
    YColorBox box(window, Text("Box"));
    box.SetStyleColorIndex(3);
    box.SetColor(c.color);
    box.SetOpacity(c.opacity);
    YStyledOffsetDrawer drawer(nullptr, {}, {10, 10}, &text, &box);
    EXPECT_EQ(box.GetShownColor(drawer), c.shown);
  }
}

TEST_F(TextControlTest, ColorBoxPaintsItsInsetRectangleAndMeasuresOnePixelWithoutCaption) {
  auto* box = new YColorBox(window, Text("Box"));
  box->SetColor(0xFFFF0000u);
  box->SetInset(2);
  box->Place({10, 10}, {20, 20});
  std::int32_t width = -1;
  std::int32_t height = -1;
  box->GetContentSize(width, height);
  EXPECT_EQ(width, 1);
  EXPECT_EQ(height, 1);
  const std::unique_ptr<YBitmap> back = PaintWindow();
  EXPECT_EQ(back->GetPixel(11, 11), 0u);
  EXPECT_EQ(back->GetPixel(12, 12), 0xFFFF0000u);
  EXPECT_EQ(back->GetPixel(27, 27), 0xFFFF0000u);
  EXPECT_EQ(back->GetPixel(28, 28), 0u);

  box->SetText(YCaptionRef(Text("Colour"), YCaption::kSingleLineCentred));
  box->GetContentSize(width, height);
  EXPECT_EQ(width, text.font.GetTextWidth(Text("Colour")));
}

TEST_F(TextControlTest, ColorBoxCursorFollowsClickableWindowLinkAndTarget) {
  YColorBox box(window, Text("Box"));
  LogControl target(window, "Target", &log);
  target.SetFlag(flags::kClickable, true);
  EXPECT_EQ(box.GetCursorShape({1, 1}), 0);
  box.SetCursorTarget(&target);
  EXPECT_EQ(box.GetCursorShape({1, 1}), 4);
  target.SetFlag(flags::kClickable, false);
  EXPECT_EQ(box.GetCursorShape({1, 1}), 0);
  box.SetForcesLinkCursor(true);
  EXPECT_EQ(box.GetCursorShape({1, 1}), 4);
  box.SetForcesLinkCursor(false);
  box.SetClickable(true);
  EXPECT_EQ(box.GetCursorShape({1, 1}), 4);
}

TEST_F(TextControlTest, BackgroundlessTextControlFillsWithTheContrastOfStyleColourOne) {
  struct Case {
    std::int32_t type;
    bool highlighted;
    std::uint32_t color1;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {style::kLookEmpty, false, 0xFF204060u, 0x00000000u},      // nothing painted
      {style::kLookNoBackground, true, 0xFF40C0FFu, 0xFF000000u}, // light: black
      {style::kLookNoBackground, true, 0xFF204060u, 0xFF55AAFFu}, // dark: brightened in its hue
      {style::kLookNoBackground, true, 0xFF000000u, 0xFFFFFFFFu}, // black: white
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.highlighted << " " << std::hex << c.color1);
    text.colors[1] = c.color1;
    auto* control = new YTextControl(window, Text("T"), YCaptionRef(YString(), 0));
    control->SetControlType(c.type);
    control->SetFlag(flags::kHighlighted, c.highlighted);
    control->Place({0, 0}, {30, 30});
    const std::unique_ptr<YBitmap> back = PaintWindow();
    EXPECT_EQ(back->GetPixel(5, 5), c.expected);
    delete control;
  }
}

TEST_F(TextControlTest, PanelAndSplitterTypesByBackground) {
  struct Case {
    bool splitter;
    bool background;
    std::int32_t type;
    bool parentHelp;
  };
  const Case cases[] = {{false, true, style::kLookPanel, false},
                        {false, false, style::kLookEmpty, true},
                        {true, true, style::kLookPanel, false},
                        {true, false, style::kLookNoBackground, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.splitter << " " << c.background);
    std::unique_ptr<YControl> control;
    if (c.splitter) {
      control = std::make_unique<YSplitter>(window, Text("S"), c.background);
    } else {
      control = std::make_unique<YPanel>(window, Text("P"), c.background);
    }
    EXPECT_EQ(control->GetControlType(), c.type);
    EXPECT_EQ(control->HasFlag(flags::kUseParentHelp), c.parentHelp);
    EXPECT_FALSE(control->HasFlag(flags::kTabStop));
  }
}

TEST_F(TextControlTest, SplitterTakesTheFirstControlsRatioForAnUnsetColumnAndRow) {
  YSplitter splitter(window, Text("S"), false);
  splitter.SetGrid({2, 2});
  LogControl first(&splitter, "A", &log);
  LogControl second(&splitter, "B", &log);
  LogControl third(&splitter, "C", &log);
  first.SetLayoutRatio(30, 0);
  second.SetLayoutRatio(50, 70);
  third.SetLayoutRatio(90, 90);
  splitter.SetCell({0, 0}, &first);
  EXPECT_EQ(splitter.GetColumns()[0].ratio, 30);
  // The row stayed unset (ratio 0), so the next control in it sets it.
  splitter.SetCell({0, 0}, &second);
  EXPECT_EQ(splitter.GetColumns()[0].ratio, 30);
  EXPECT_EQ(splitter.GetRows()[0].ratio, 70);
  EXPECT_EQ(splitter.GetCell({0, 0}), &second);
  splitter.SetCell({1, 1}, &third);
  EXPECT_EQ(splitter.GetColumns()[1].ratio, 90);
  // Outside the grid nothing is stored.
  splitter.SetCell({2, 0}, &third);
  splitter.SetCell({-1, 0}, &third);
  EXPECT_EQ(splitter.GetCell({2, 0}), nullptr);

  double bound = 0.0;
  splitter.BindColumnRatio(1, &bound);
  splitter.SetCell({1, 0}, &first);
  EXPECT_EQ(bound, 30);
}

TEST_F(TextControlTest, SplitterGridShrinksToNothingAndGrowsWithFreshRecords) {
  YSplitter splitter(window, Text("S"), true);
  LogControl child(&splitter, "A", &log);
  child.SetLayoutRatio(40, 40);
  splitter.SetGrid({3, 1});
  splitter.SetCell({2, 0}, &child);
  splitter.SetGrid({0, 1});
  EXPECT_TRUE(splitter.GetColumns().empty());
  EXPECT_EQ(splitter.GetColumns().capacity(), 0u);
  splitter.SetGrid({5, 1});
  ASSERT_EQ(splitter.GetColumns().size(), 5u);
  for (const YSplitter::RatioRecord& record : splitter.GetColumns()) {
    EXPECT_EQ(record.ratio, 0.0);
    EXPECT_EQ(record.set, 1);
  }
  // The cell that went lost its control; the control itself stays the splitter's child.
  EXPECT_EQ(splitter.GetCell({2, 0}), nullptr);
  EXPECT_EQ(child.GetParent(), &splitter);
  splitter.SetGrid({3, 1});
  EXPECT_EQ(splitter.GetColumns().capacity(), 4u);
}

TEST_F(TextControlTest, EditSetTextKeepsCaretInsideAndDropsTheSelection) {
  YEdit edit(window, YString(), Text("threshold"), true);
  edit.SetCaretPosition(9);
  edit.SetText(Text("threshold"));
  EXPECT_FALSE(edit.IsModified());
  edit.SetSelection(2, 5);
  edit.SetText(Text("Threshold"));
  EXPECT_TRUE(edit.IsModified());
  EXPECT_EQ(edit.GetCaretPosition(), 5);
  EXPECT_EQ(edit.GetSelectionStart(), -1);
  EXPECT_EQ(edit.GetSelectionAnchor(), 5);
  edit.SetText(Text("dB"));
  EXPECT_EQ(edit.GetCaretPosition(), 2);
  EXPECT_EQ(Narrow(edit.GetText()), "dB");

  YString elsewhere = Text("outside");
  edit.RedirectText(&elsewhere);
  edit.SetText(Text("in"));
  EXPECT_EQ(Narrow(elsewhere), "in");
  edit.SetMultiLine(true);
  edit.Place({0, 0}, {120, 60});
  window->LayoutWindow();
  edit.SetText(Text("a\nbc\n"));
  EXPECT_EQ(edit.GetLines(), (std::vector<YEdit::Line>{{0, 1}, {2, 2}, {5, 0}}));
}

TEST_F(TextControlTest, StaticKeepsItsRatioOnlyWhenAsked) {
  YStatic kept(window, Text("K"), YCaptionRef(Text("x"), 0), true);
  kept.SetLayoutRatio(100, 100);
  YStatic fixed(window, Text("F"), YCaptionRef(Text("x"), 0), false);
  EXPECT_EQ(fixed.GetLayoutRatioX(), 0);
  EXPECT_EQ(fixed.GetCaptionOpacity(), 180);
  EXPECT_EQ(fixed.GetControlType(), style::kLookStatic);
  EXPECT_TRUE(fixed.HasFlag(flags::kNoStateRepaint));
  EXPECT_FALSE(fixed.HasFlag(flags::kTextShadow));

  fixed.CenterCaption();
  EXPECT_EQ(fixed.GetLayoutRatioX(), 100);
  EXPECT_EQ(fixed.GetLayoutPlacement(), 0);
  const YCaptionRef shown = fixed.GetCaption(nullptr, {});
  EXPECT_EQ(shown.GetAlignment(), YTextControl::kCentredSingleLine);
}

TEST_F(TextControlTest, ReadDefinitionTakesTheCaptionAttributes) {
  YTextControl control(window, Text("T"), YCaptionRef(Text("old"), 0));
  auto node = Description("<static text='From description'/>");
  control.ReadDefinition(*node);
  EXPECT_EQ(Shown(control), "From description");
}

// Another thread replaces the caption while the GUI thread owns the tree: the repaint waits for
// the GUI queue instead of walking the tree off-thread.
class TextControlThreads : public TextControlTest {};

TEST_F(TextControlThreads, SetTextOffTheGUIThreadPostsTheRepaint) {
  auto* control = new YStatic(window, Text("S"), YCaptionRef(Text("before"), 0), true);
  control->Place({0, 0}, {50, 20});
  (void)PaintWindow();
  ASSERT_TRUE(control->GetPendingPaintArea().IsEmpty());
  std::thread writer([&] {
    for (int i = 0; i < 50; ++i) control->SetText(YCaptionRef(Text(i % 2 ? "odd" : "even"), 0));
  });
  for (int i = 0; i < 50; ++i) (void)Shown(*control);
  writer.join();
  EXPECT_TRUE(control->GetPendingPaintArea().IsEmpty());
  DrainGuiQueue();
  EXPECT_FALSE(control->GetPendingPaintArea().IsEmpty());
  EXPECT_EQ(Shown(*control), "odd");
}

}  // namespace

}  // namespace text_controls_test
