/*
 * Checks how a YScrollContainer sets its bars and moves its content, how a YTextViewer wraps and
 * fits its text, and how YInformationViewer and the dialog service show such text with buttons.
 * The layout tests replace the text by a painter of fixed area, so expected sizes are plain
 * arithmetic and need no font. A bar's position becomes the negative scroll offset of the inner
 * container, which shifts the content. Layout has to run before sizes, ranges or offsets are read.
 * The service's dialogs are modal, so a timer started beforehand reads and ends them.
 */
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YInformationDialogService.h"
#include "gui/controls/standard/YInformationViewer.h"
#include "gui/controls/standard/YScrollBar.h"
#include "gui/controls/standard/YScrollContainer.h"
#include "gui/controls/standard/YStatic.h"
#include "gui/controls/standard/YTextViewer.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/OneShot.h"
#include "tests/gui/controls/standard/ValueControlSupport.h"

namespace {

// A caption content of a fixed natural size that wraps to keep its area: at width w it is
// area / w high.
struct BlockPainter : YCaptionPainter {
  explicit BlockPainter(YSize natural) : natural(natural) {}
  // The natural size is the painter's whole state, so a clone measures the same.
  YCaptionPainter* Clone() const override { return new BlockPainter(natural); }
  YSize GetSize(YDrawer&) override { return natural; }
  std::int32_t GetMinimalWidth(YDrawer&) override { return natural.width; }
  std::int32_t GetHeight(YDrawer&) override { return natural.height; }
  // outWidth may be null; otherwise it reports the offered width as fully used.
  std::int32_t GetHeightForWidth(YDrawer&, std::int32_t width, std::int32_t* outWidth) override {
    if (outWidth != nullptr) *outWidth = width;
    return HeightAt(width);
  }
  std::int32_t GetWidthForHeight(YDrawer&, std::int32_t) override { return natural.width; }
  bool WrapsText(std::int32_t) override { return true; }
  void Paint(const YCaptionRef&, YDrawer&, const YRect&, std::uint32_t) override {}
  std::int32_t HeightAt(std::int32_t width) const {
    // Rounds up so that a partial last row still counts: 200 x 20 is 4000, and at width 84 that is
    // 47.6, giving 48. The product is taken in 64 bits so that large sizes do not overflow, and a
    // width of zero or less gives 0 instead of a division by zero.
    return width > 0 ? std::int32_t((std::int64_t(natural.width) * natural.height + width - 1) / width) : 0;
  }
  YSize natural;
};

// The word itself does not matter for the sizes: the painter answers with the block's measures and
// draws nothing.
YCaptionRef BlockCaption(YSize natural) {
  YCaptionRef caption(YString::Literal("block"), YCaption::kSingleLineCentred);
  caption.Edit().SetPainter(new BlockPainter(natural), true);
  return caption;
}

class ScrollContainerTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    window = MakeWindow({800, 800});
  }
  // A viewer whose client area is 400 x 500 once laid out: the frame is the client area plus the
  // borders of 10 and the vertical bar.
  YTextViewer* MakeViewer(YSize text, std::int32_t clientHeight) {
    // The last argument makes a viewer fit itself to the work area; it is off here, so that the
    // placed size decides.
    auto* viewer = new YTextViewer(window, YString::Literal("Viewer"), BlockCaption(text), false);
    // The bar's width is read after a first layout at a provisional width of 600. Only then can
    // the second placement add it and leave exactly 400 for the client area.
    viewer->Place({0, 0}, {600, clientHeight + 20});
    window->LayoutWindow();
    const std::int32_t barWidth = viewer->GetVerticalBar()->GetSize().width;
    viewer->Place({0, 0}, {400 + 20 + barWidth, clientHeight + 20});
    viewer->RefreshLayout();
    return viewer;
  }
  static std::string Size(const YControl* control) {
    return std::to_string(control->GetSize().width) + "x" + std::to_string(control->GetSize().height);
  }
  // Puts all four numbers into one string, so that a failed comparison shows the whole state of
  // the bar at once.
  static std::string Range(const YScrollBar* bar) {
    return std::to_string(bar->GetMinimum()) + ".." + std::to_string(bar->GetMaximum()) + " page " +
           std::to_string(bar->GetPageSize()) + " at " + std::to_string(bar->GetScrollPosition());
  }

  LogControl* window = nullptr;
};

TEST_F(ScrollContainerTest, ALongTextScrollsVerticallyAndATallViewerResetsItsBar) {
  YTextViewer* viewer = MakeViewer({300, 2000}, 500);
  const YRect& client = viewer->GetClientRect();
  ASSERT_EQ(client.right - client.left + 1, 400);
  ASSERT_EQ(client.bottom - client.top + 1, 500);
  YControl* inner = viewer->GetInnerContainer();
  // At width 400 the block would need only 600000 / 400 = 1500 rows, but the content keeps its
  // natural height of 2000. The page is the client height.
  EXPECT_EQ(Range(viewer->GetVerticalBar()), "0..2000 page 500 at 0");
  EXPECT_EQ(Size(inner), "400x2000");
  EXPECT_TRUE(viewer->GetVerticalBar()->HasFlag(flags::kVisible));
  EXPECT_FALSE(viewer->GetHorizontalBar()->HasFlag(flags::kVisible));

  // The bar's last position shows one pixel past the text: its maximum is the content length.
  viewer->GetVerticalBar()->SetPosition(800, true);
  // The offset belongs to the inner container but moves what lies in it: the text ends up 800
  // above the container's own position.
  EXPECT_EQ(inner->GetScrollOffset().y, -800);
  EXPECT_EQ(inner->GetScrollOffset().x, 0);
  EXPECT_EQ(viewer->GetText()->GetWindowPosition().y, inner->GetWindowPosition().y - 800);
  viewer->GetVerticalBar()->SetPosition(5000, true);
  // 5000 is cut to maximum - page + 1 = 2000 - 500 + 1 = 1501.
  EXPECT_EQ(viewer->GetVerticalBar()->GetScrollPosition(), 1501);

  // The bar still stands at 1501 when the client area grows to 2500, more than the text needs. It
  // has to return to 0 by itself, or the text would stay shifted up with no way to scroll it back.
  viewer->Place({0, 0}, {viewer->GetSize().width, 2500 + 20});
  viewer->RefreshLayout();
  EXPECT_EQ(viewer->GetVerticalBar()->GetScrollPosition(), 0);
  EXPECT_FALSE(viewer->GetVerticalBar()->HasFlag(flags::kEnabled));
  // The inner container fills the client area instead of shrinking to the text. Its width is still
  // 400, so the disabled bar keeps its room.
  EXPECT_EQ(Size(inner), "400x2500");
  EXPECT_EQ(inner->GetScrollOffset().y, 0);
}

TEST_F(ScrollContainerTest, TheWheelReachesTheBarsWithoutAModifierOnlyWhenAllowed) {
  struct Case {
    bool withoutModifier;
    std::uint8_t modifiers;
    bool scrolls;
  };
  // When the plain wheel is refused, any one of the three modifiers lets it through. A new viewer
  // accepts the plain wheel, which the loop checks before it changes the setting.
  const Case cases[] = {{true, 0, true},
                        {false, 0, false},
                        {false, YInputEvent::kControl, true},
                        {false, YInputEvent::kAlt, true},
                        {false, YInputEvent::kShift, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.withoutModifier << " " << int(c.modifiers));
    // Each case gets its own viewer, which starts at position 0, so a position above 0 can come
    // only from this one event.
    YTextViewer* viewer = MakeViewer({300, 2000}, 500);
    EXPECT_TRUE(viewer->TakesWheelWithoutModifier());
    viewer->SetWheelWithoutModifier(c.withoutModifier);
    YInputEvent wheel = MakeInput(YInputEvent::kWheel, 10, 10, c.modifiers);
    // A negative delta scrolls down. A positive one could not move a bar that stands at 0 and
    // would look like a refused wheel.
    wheel.wheelDelta = -120;
    viewer->OnEvent(&wheel);
    EXPECT_EQ(viewer->GetVerticalBar()->GetScrollPosition() > 0, c.scrolls);
    EXPECT_EQ(viewer->GetInnerContainer()->GetScrollOffset().y, -viewer->GetVerticalBar()->GetScrollPosition());
    delete viewer;
  }
}

TEST_F(ScrollContainerTest, ContentSizeKeepsTheScrollingDirectionAsPassed) {
  struct Case {
    std::uint8_t directions;
    YSize expected;
  };
  for (const Case& c : {Case{0, {120, 70}}, Case{YScrollContainer::kVertical, {120, 9}},
                        Case{YScrollContainer::kHorizontal, {9, 70}},
                        Case{YScrollContainer::kHorizontal | YScrollContainer::kVertical, {9, 9}}}) {
    SCOPED_TRACE(int(c.directions));
    YScrollContainer container(window, YString::Literal("Container"), c.directions, 3);
    auto* content = new YStatic(container.GetInnerContainer(), YString::Literal("content"),
                                BlockCaption({120, 70}), false);
    container.GetInnerContainer()->SetClientControl(content);
    container.Actualise();
    // 9 is a marker: a direction that scrolls has to leave it as passed, while the other one is
    // overwritten with the content's 120 or 70.
    std::int32_t width = 9, height = 9;
    container.GetContentSize(width, height);
    EXPECT_EQ(width, c.expected.width);
    EXPECT_EQ(height, c.expected.height);
  }
}

TEST_F(ScrollContainerTest, DescriptionShowsOrHidesTheBarsUntilThePlacement) {
  YScrollContainer container(window, YString::Literal("Container"), YScrollContainer::kVertical, 3);
  YXMLItem node(YString::Literal("scroller"));
  YVariant on, off;
  on.SetInt32(1);
  off.SetInt32(0);
  // Both attributes contradict the container's own direction, which is vertical only. So each bar
  // has to change twice: once when the description is read and again when the placement puts it
  // back.
  node.SetAttribute("hscrollbar", on);
  node.SetAttribute("vscrollbar", off);
  container.ReadDefinition(node);
  EXPECT_TRUE(container.GetHorizontalBar()->HasFlag(flags::kVisible));
  EXPECT_FALSE(container.GetVerticalBar()->HasFlag(flags::kVisible));
  container.UpdatePlacement();
  EXPECT_FALSE(container.GetHorizontalBar()->HasFlag(flags::kVisible));
  EXPECT_TRUE(container.GetVerticalBar()->HasFlag(flags::kVisible));
}

TEST(TextViewerFit, FitsTheTextToHalfTheWorkArea) {
  struct Case {
    const char* name;
    YSize natural;
    YSize half;
    YSize fitted;
  };
  // The fitted width is sqrt(area * half.width / half.height), rounded and cut to the half; the
  // height is what the text needs at that width, also cut. 3000 x 20 gives sqrt(60000 * 960 / 540)
  // = 326.6, so 327, and 60000 / 327 needs 184 rows. 5000 x 200 would want 1333 and is cut to 960,
  // then from 1042 rows to 540. A half height of 0 counts as 1.
  const Case cases[] = {
      {"short text takes the work area's aspect", {200, 20}, {960, 540}, {84, 48}},
      {"wide text wraps at half the width", {3000, 20}, {960, 540}, {327, 184}},
      {"long text is cut to half the area", {5000, 200}, {960, 540}, {960, 540}},
      {"no work area height", {200, 20}, {960, 0}, {960, 1}},
      {"many short lines scroll beyond half the height", {500, 1200}, {960, 540}, {960, 540}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BlockPainter text(c.natural);
    const YSize fitted =
        YTextViewer::FitToArea(c.natural, c.half, [&](std::int32_t width) { return text.HeightAt(width); });
    EXPECT_EQ(fitted.width, c.fitted.width);
    EXPECT_EQ(fitted.height, c.fitted.height);
  }
}

// Fitted at each layout pass in pixels of the window: no size in style units that would round
// the text to another width than it was measured at.
TEST_F(ScrollContainerTest, AFittedViewerTakesTheFittedSizeInWindowPixels) {
  // Half of this is 960 x 540, where the plain fit of a 200 x 20 text would be 84 wide. The
  // painter's minimal width of 200 is larger and wins.
  backend->SetWorkArea({0, 0, 1920, 1080});
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    TestStyle scaled(scale);
    desktop->SetDefaultStyle(&scaled);
    // The window from SetUp was made under the fixture's style. It is dropped so that the new one
    // is built under the scaled style; the old pointer must not be used in between.
    windows.clear();
    window = MakeWindow({300, 300});
    auto* viewer = new YTextViewer(window, YString::Literal("Viewer"), BlockCaption({200, 20}), true);
    // The order matters: the minimal size is computed before it serves as the placed size, and the
    // placement is updated before the text's size is read.
    viewer->ComputeMinimalSizes();
    viewer->Place({0, 0}, viewer->GetMinimalSize());
    viewer->UpdatePlacementTree();
    // The border of 10 on both sides scales with the style, 20 pixels in all at scale 1 and 40 at
    // scale 2. The text does not, as its painter answers in pixels.
    const std::int32_t borders = std::int32_t(std::lround(20 * scale));
    const YSize text = viewer->GetText()->GetSize();
    EXPECT_EQ(text.width, 200) << "no narrower than its longest word";
    EXPECT_EQ(viewer->GetMinimalSize().width, text.width + borders);
    EXPECT_EQ(viewer->GetMinimalSize().height, text.height + borders);
    EXPECT_EQ(viewer->GetMinimalClientSize().width, 0);
    EXPECT_EQ(viewer->GetText()->GetMinimalClientSize().width, 0);
    EXPECT_FALSE(viewer->GetVerticalBar()->HasFlag(flags::kVisible));
    // The scaled style ends with this pass of the loop, so its window goes first and the desktop
    // gets the fixture's style back.
    windows.clear();
    desktop->SetDefaultStyle(&style);
  }
}

TEST_F(ScrollContainerTest, TheViewerTextWrapsWhateverTheCaptionSaid) {
  YTextViewer viewer(window, YString::Literal("Viewer"), YCaptionRef(YString::Literal("text"), 0x18), false);
  YStatic* text = viewer.GetText();
  EXPECT_EQ(text->GetCaption(nullptr, {}).GetAlignment() & YCaption::kSingleLine, 0);
  // A viewer that is not fitted gives its text a minimal width of 200 in advance; for a fitted one
  // this is 0, as the layout pass finds the size.
  EXPECT_EQ(text->GetMinimalClientSize().width, 200);
  EXPECT_EQ(text->GetLayoutRatioX(), 100);
  EXPECT_EQ(text->GetLayoutRatioY(), 100);
  EXPECT_EQ(viewer.GetInnerContainer()->GetClientControl(), text);
  // A viewer on its own has type 3, while the one inside a YInformationViewer has type 1.
  EXPECT_EQ(viewer.GetControlType(), 3);
}

TEST_F(ScrollContainerTest, InformationViewerTitleAndButtons) {
  struct Case {
    const char* title;
    bool withOk;
    const char* first;
    const char* shownTitle;
    std::vector<std::string> buttons;
  };
  // With withOk there are two buttons, the second of them Cancel, and a given caption such as Find
  // takes the place of Ok. Without it, Close stands alone.
  const Case cases[] = {
      {"", false, "", "Information", {"Close"}},
      {"Errors", true, "Find", "Errors", {"Find", "Cancel"}},
      {"Note", true, "", "Note", {"Ok", "Cancel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shownTitle);
    YInformationViewer info(window, YString::Literal("Info"), YCaptionRef(YString::Literal("Some text"), 0),
                            YString::FromLatin1(c.title), c.withOk,
                            YCaptionRef(YString::FromLatin1(c.first), YCaption::kSingleLineCentred),
                            YCaptionRef());
    EXPECT_EQ(Narrow(info.GetCaptionText()), c.shownTitle);
    EXPECT_TRUE(info.IsWindow());
    EXPECT_EQ(info.GetOwnerWindow(), window);
    ASSERT_NE(info.GetViewer(), nullptr);
    EXPECT_EQ(info.GetClientControl(), info.GetViewer());
    EXPECT_EQ(info.GetViewer()->GetControlType(), 1);
    std::vector<std::string> buttons;
    // A std::function, because the lambda has to call itself by name. It visits each child before
    // that child's own children, so the expected lists depend on the order in which the buttons
    // were added.
    std::function<void(YControl*)> collect = [&](YControl* control) {
      for (YControl* child : control->GetChildren()) {
        if (auto* button = dynamic_cast<YButton*>(child)) {
          // A given caption shows as the wide one wherever it fits.
          const YString wide = YCaption::GetText(button->GetWideCaption());
          buttons.push_back(Narrow(wide.IsEmpty() ? YCaption::GetText(button->GetCaption(nullptr, {})) : wide));
        }
        collect(child);
      }
    };
    collect(&info);
    EXPECT_EQ(buttons, c.buttons);
  }
}

TEST_F(ScrollContainerTest, TheDialogServiceShowsTextDialogsModallyAndTellsTheFirstButton) {
  YInformationDialogService service(*module);
  service.SetOwner(window);
  struct Case {
    const char* extraButton;
    std::int32_t result;
    bool answer;
    std::vector<std::string> buttons;
  };
  // The answer follows the result the dialog ends with: 1 is true and 2 is false.
  const Case cases[] = {
      {"Find", 1, true, {"Find", "Cancel"}}, {"Find", 2, false, {"Find", "Cancel"}}, {"", 1, true, {"Close"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.extraButton << " ended with " << c.result);
    std::string title;
    std::vector<std::string> buttons;
    // ShowTextDialog returns only when the dialog has ended, so this callback has to run from
    // within the modal loop. It leaves what it saw in the locals above for the checks after the
    // call.
    OneShot end([&] {
      if (auto* info = dynamic_cast<YInformationViewer*>(window->FindActiveModalWindow())) {
        title = Narrow(info->GetCaptionText());
        // Looks only at the dialog's direct children, so the buttons have to be placed there and
        // not in a nested container.
        for (YControl* row : info->GetChildren())
          if (auto* button = dynamic_cast<YButton*>(row)) {
            const YString wide = YCaption::GetText(button->GetWideCaption());
            buttons.push_back(Narrow(wide.IsEmpty() ? YCaption::GetText(button->GetCaption(nullptr, {})) : wide));
          }
        // Comes last, as the title and captions have to be read while the dialog still exists.
        info->EndModal(c.result);
      }
    });
    end.Start(1);
    EXPECT_EQ(service.ShowTextDialog(YString(), YString::Literal("A text."), YString::FromLatin1(c.extraButton)),
              c.answer);
    EXPECT_EQ(title, "Information");
    EXPECT_EQ(buttons, c.buttons);
    EXPECT_TRUE(window->OwnedWindows().empty()) << "the dialog went with its answer";
  }
}

}  // namespace
