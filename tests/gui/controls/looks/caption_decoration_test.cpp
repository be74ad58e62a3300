/*
 * Tests the caption row through a fixture that gives the desktop a textured style with a small
 * caption. Each test builds a window, sets a look kind and a caption, and calls LayoutWindow;
 * normally the decoration is then found as an attachment of the control, with a panel that holds
 * the placeholder and the buttons. Checks read names and positions from that panel or paint the
 * look through a drawer that records text. Fonts start before the style is built, and windows go
 * before both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "gui/controls/base/YButtonInfo.h"
#include "gui/controls/looks/YCaptionButton.h"
#include "gui/controls/looks/YCaptionDecoration.h"
#include "gui/controls/looks/YCaptionPanel.h"
#include "gui/controls/looks/YStandardControlLooks.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "support/StringPrinting.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/looks/CaptionRowChecks.h"
#include "tests/gui/styles/StateImageFixtures.h"

// The caption row of captioned windows and panels: which buttons it shows, in which order, what a
// double click does, where the caption text goes, and what a full attachment table does.
namespace {

// A small caption 20 high on windows and panels, the row inset by 4 left and right and 2 above
// and below; the text moves one pixel down.
const std::string kCaptionLooks =
    "<colors clickedalpha='0.5'/>"
    "<window><image gradient='0'><normal color='202020'/></image>"
    "<smallcaption captionheight='20' captionimageheight='20' contentleftborder='4' contentrightborder='4' "
    "contenttopborder='2' contentbottomborder='2' captiontextoffset='1' centertext='0'>"
    "<normal color='404040'/></smallcaption></window>"
    "<panel><image gradient='0'><normal color='303030'/></image>"
    "<smallcaption captionheight='20' captionimageheight='20' contentleftborder='4' contentrightborder='4' "
    "contenttopborder='2' contentbottomborder='2'><normal color='E0E0E0'/></smallcaption></panel>"
    "<captionbutton><image gradient='0'><normal color='006000' width='14' height='14'/></image></captionbutton>";

// Draws into a bitmap and writes down the texts it was asked to draw.
struct TextRecorder : YDrawerToYBitmap {
  struct Text {
    YRect rect;
    std::string text;
    std::uint32_t color;
  };
  TextRecorder(YTexturedStyle& style, YControl& control, YBitmap& target)
      : YDrawerToYBitmap(&style, &control, &target) {}
  using YDrawer::AlignedTextOut;
  // Records first and then forwards, so a text counts as soon as it is requested, whether or not
  // the clip lets any of its pixels through.
  void AlignedTextOut(const YFont& font, const YRect& rect, const YString& text, std::uint8_t flags,
                      std::uint32_t color, std::int32_t mode) override {
    texts.push_back({rect, Printable(text), color});
    YDrawerToYBitmap::AlignedTextOut(font, rect, text, flags, color, mode);
  }
  std::vector<Text> texts;
};

// A control whose draw state the test sets.
class StateControl : public LogControl {
 public:
  using LogControl::LogControl;
  std::uint8_t GetDrawState() const override { return state; }
  std::uint8_t state = YControl::kDrawEnabled;
};

class CaptionDecoration : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    StartStyleFonts(fontFolder);
    YStandardControlLooks::InstallIfNone();
    textured = StyleWithImages("", {}, kCaptionLooks);
    desktop->SetDefaultStyle(textured.get());
  }
  void TearDown() override {
    // Windows are destroyed while their style and the fonts still exist. The desktop then goes
    // back to the base fixture's style before textured is freed, so it is not left with a dangling
    // pointer.
    windows.clear();
    desktop->SetDefaultStyle(&style);
    textured.reset();
    StopStyleFonts();
    ControlTest::TearDown();
  }

  // A captioned window of the size, laid out.
  LogControl* CaptionedWindow(YSize size, bool native = true) {
    // The look kind and the caption are set before the layout, since tests read the row straight
    // from the returned window.
    LogControl* window = MakeWindow(size, native);
    window->SetControlType(style::kLookWindow);
    window->SetCaption("Title", 1);
    window->LayoutWindow();
    return window;
  }
  // The attachment is untyped, so the cast relies on the tag being used for nothing but a caption
  // decoration. Yields null when the control has none, which Row and several tests rely on.
  static YCaptionDecoration* DecorationOf(const YControl& control) {
    return static_cast<YCaptionDecoration*>(control.GetAttachment(YCaptionDecoration::kTag));
  }
  // The names of the row's shown controls, left to right (the placeholder as "Dummy", spacers
  // as "|").
  static std::vector<std::string> Row(const YControl& control) {
    std::vector<std::string> names;
    YCaptionDecoration* decoration = DecorationOf(control);
    // A missing decoration and a hidden panel both give an empty list. A test that needs to tell
    // them apart has to look at DecorationOf as well.
    if (decoration == nullptr || !decoration->GetPanel()->HasFlag(flags::kVisible)) return names;
    std::vector<const YControl*> shown;
    for (const YControl* child : decoration->GetPanel()->GetChildren())
      if (child->HasFlag(flags::kVisible) && child->GetPlacingLayout() != nullptr) shown.push_back(child);
    std::sort(shown.begin(), shown.end(),
              [](const YControl* a, const YControl* b) { return a->GetPosition().x < b->GetPosition().x; });
    for (const YControl* child : shown) names.push_back(child->GetName().IsEmpty() ? "|" : Printable(child->GetName()));
    return names;
  }

  TemporaryFolder fontFolder;
  std::unique_ptr<YTexturedStyle> textured;
};

using Names = std::vector<std::string>;

// Collapse needs both the collapsable flag and its bit in the mask: on a collapsable panel 0x10
// shows it and 0x0f does not, and 0x1f without the flag does not either. Minimize, Maximize and
// Close stay off the panel even with the full mask.
TEST_F(CaptionDecoration, TheRowShowsTheStandardButtonsTheControlsFlagsAndKindAllow) {
  struct Case {
    const char* what;
    bool window;
    bool collapsable;
    std::uint8_t buttons;
    Names row;
  };
  const Case cases[] = {
      {"resizable window, default flags", true, false, 0x1f, {"Dummy", "Minimize", "Maximize", "Close"}},
      {"window with Close only", true, false, 0x01, {"Dummy", "Close"}},
      {"collapsable window", true, true, 0x1f, {"Dummy", "Collapse", "Minimize", "Maximize", "Close"}},
      {"captioned panel", false, false, 0x1f, {"Dummy"}},
      {"collapsable panel", false, true, 0x10, {"Dummy", "Collapse"}},
      {"collapsable panel without its flag", false, true, 0x0f, {"Dummy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogControl* window = MakeWindow({200, 120});
    window->SetControlType(style::kLookWindow);
    YControl* captioned = window;
    if (!c.window) {
      captioned = Add(window, "P", {10, 30}, {150, 60});
      captioned->SetControlType(style::kLookPanel);
    }
    captioned->SetFlag(flags::kCollapsable, c.collapsable);
    captioned->SetCaptionBarButtons(c.buttons);
    captioned->SetCaption("Title", 1);
    window->LayoutWindow();
    EXPECT_EQ(Row(*captioned), c.row);
    windows.clear();
  }
}

// Switches the caption type to 0 and back. The panel reference and the close pointer are kept
// across both layouts, so the test depends on the row being reused.
TEST_F(CaptionDecoration, TheRowLiesOverTheCaptionStripAndGoesWithCaptionTypeNone) {
  LogControl* window = CaptionedWindow({200, 120});
  YCaptionDecoration* decoration = DecorationOf(*window);
  ASSERT_NE(decoration, nullptr);
  EXPECT_EQ(window->FindAttachmentEntry(YCaptionDecoration::kTag), 1);
  YCaptionPanel& panel = *decoration->GetPanel();
  EXPECT_EQ(panel.GetName(), YString("CaptionPanel"));
  EXPECT_EQ(panel.GetPlaceholder().GetName(), YString("Dummy"));
  EXPECT_TRUE(panel.HasFlag(flags::kOverlay));
  // The panel starts at the content insets of 4 and 2. Its size is what they leave of the strip:
  // 200 - 4 - 4 = 192 wide and 20 - 2 - 2 = 16 high.
  EXPECT_EQ(panel.GetPosition(), (YPoint{4, 2}));
  EXPECT_EQ(panel.GetSize(), (YSize{192, 16}));
  // The buttons stand at the right end of the row.
  const YCaptionButton* close = decoration->GetButton(YCaptionDecoration::kClose);
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->GetControlType(), style::kLookCaptionButton);
  EXPECT_FALSE(close->HasFlag(flags::kTabStop));
  // Button positions count from the panel's own left edge, so the right end is 192 and not 196.
  EXPECT_EQ(close->GetPosition().x + close->GetSize().width, 192);

  window->SetCaptionType(0);
  window->LayoutWindow();
  EXPECT_TRUE(Row(*window).empty());
  EXPECT_FALSE(panel.HasFlag(flags::kVisible));
  window->SetCaptionType(1);
  window->LayoutWindow();
  EXPECT_EQ(Row(*window), (Names{"Dummy", "Minimize", "Maximize", "Close"}));
  // Shown again, not made again.
  EXPECT_EQ(decoration->GetButton(YCaptionDecoration::kClose), close);
}

// Both b and c have order 1 and keep the sequence in which they were attached, while a, attached
// first, comes last with order 2. Close follows the described buttons.
TEST_F(CaptionDecoration, DescriptionButtonsComeByOrderBeforeTheStandardOnesAndGoWithTheRelease) {
  LogControl* window = MakeWindow({300, 120});
  window->SetControlType(style::kLookWindow);
  window->SetCaptionBarButtons(0x01);
  std::vector<YButtonInfo*> infos;
  for (const auto& [name, order, spacer] : {std::tuple{"a", 2, true}, {"b", 1, true}, {"c", 1, false}}) {
    std::unique_ptr<YButtonInfo> info = MakeButtonInfo(YString::Literal(name), YCaptionRef(name, 0), true);
    info->order = std::uint8_t(order);
    if (spacer) info->styleFlags |= YButtonInfo::kSpacerBefore;
    // The plain pointer is taken before the move, as the window owns the description afterwards.
    // It stays usable for the whole test because the release below drops the buttons and not the
    // descriptions.
    infos.push_back(info.get());
    window->AttachObject(std::move(info));
  }
  window->SetCaption("Title", 1);
  window->LayoutWindow();
  // b is first, so no spacer before it; a's comes after c.
  EXPECT_EQ(Row(*window), (Names{"Dummy", "b", "c", "a", "|", "Close"}));

  for (YButtonInfo* info : infos) {
    SCOPED_TRACE(Printable(info->name));
    // Description and button point at each other, and the style's lookup must find the same
    // button. The release further down has to undo the description's side of these links.
    ASSERT_NE(info->button, nullptr);
    EXPECT_EQ(info->attachments.Find(YCaptionDecoration::kButtonHolderTag), 1);
    EXPECT_EQ(info->button->FindAttachmentEntry(YCaptionDecoration::kDescriptionTag), 11);
    EXPECT_EQ(info->button->GetAttachment(YCaptionDecoration::kDescriptionTag), info);
    EXPECT_EQ(textured->GetCaptionButton(*window, info), info->button);
  }
  // A click switches the description's state and fires its event once the queue runs.
  std::int32_t used = 0;
  struct Counter : YTrackedObject {
    std::int32_t* count;
    std::int32_t Count(YControlEventArgs&) { return ++*count; }
  } counter;
  counter.count = &used;
  infos[1]->Used.AddHandler(&counter, &Counter::Count);
  static_cast<YButton*>(infos[1]->button)->Click({1, 1});
  DrainGuiQueue();
  EXPECT_TRUE(infos[1]->IsSwitched());
  EXPECT_EQ(used, 1);

  // Released: no holder, no links, no panel; made again at the next preparation.
  textured->ReleaseCaption(*window);
  EXPECT_EQ(DecorationOf(*window), nullptr);
  for (YButtonInfo* info : infos) {
    EXPECT_EQ(info->button, nullptr);
    EXPECT_EQ(info->attachments.Find(YCaptionDecoration::kButtonHolderTag), -1);
  }
  EXPECT_TRUE(window->GetChildren().empty());
  // The layout is marked stale explicitly, as the test does not count on the release to do so.
  window->InvalidateLayout();
  window->LayoutWindow();
  EXPECT_EQ(Row(*window), (Names{"Dummy", "b", "c", "a", "|", "Close"}));
}

// Each double click depends on the state the one before it left, so the steps cannot be reordered:
// maximise, restore, maximise again, Ctrl restore, collapse, expand.
TEST_F(CaptionDecoration, ADoubleClickCollapsesMaximisesRestoresOrFitsTheWindow) {
  LogControl* window = CaptionedWindow({200, 120});
  YCaptionPanel& panel = *DecorationOf(*window)->GetPanel();
  // The modifiers go into both the event and the backend, so code asking either sees the same
  // keys. The point (20, 8) lies near the left end of the 192 x 16 row, away from the buttons on
  // the right.
  const auto doubleClick = [&](std::uint8_t modifiers) {
    YInputEvent event;
    event.type = YInputEvent::kLeftDoubleClick;
    event.x = 20;
    event.y = 8;
    event.modifiers = modifiers;
    backend->SetModifiers(modifiers);
    panel.OnEvent(&event);
    DrainGuiQueue();
  };
  doubleClick(0);
  EXPECT_TRUE(window->IsWindowMaximized());
  EXPECT_TRUE(DecorationOf(*window)->GetButton(YCaptionDecoration::kMaximize)->IsOn());
  doubleClick(0);
  EXPECT_FALSE(window->IsWindowMaximized());

  // With Ctrl: restored and fitted to the content.
  doubleClick(0);
  // Without this the check after the Ctrl click could pass on a window that was not maximised.
  ASSERT_TRUE(window->IsWindowMaximized());
  window->SetFlag(flags::kGrowToMinimal, true);
  doubleClick(YInputEvent::kControl);
  EXPECT_FALSE(window->IsWindowMaximized());

  // A collapsable window toggles its collapsed state instead.
  backend->SetModifiers(0);
  window->SetFlag(flags::kCollapsable, true);
  doubleClick(0);
  EXPECT_TRUE(window->IsCollapsed());
  EXPECT_FALSE(window->IsWindowMaximized());
  doubleClick(0);
  EXPECT_FALSE(window->IsCollapsed());
}

TEST_F(CaptionDecoration, TheCaptionTextGoesIntoThePlaceholderWithTheStateAlphas) {
  windows.push_back(std::make_unique<StateControl>(desktop, "W", &log));
  auto* window = static_cast<StateControl*>(windows.back().get());
  window->SetSize({200, 120});
  // The rectangle's right and bottom are inclusive: 100 to 299 and 100 to 219 make the 200 x 120
  // set above.
  ASSERT_TRUE(window->CreateNativeWindow({100, 100, 299, 219}, false));
  KeepHandPlaced(window);
  window->SetControlType(style::kLookWindow);
  window->SetCaption("Title", 1);
  window->LayoutWindow();
  const YCaptionPlaceholder& placeholder = DecorationOf(*window)->GetPanel()->GetPlaceholder();
  YRect expected = placeholder.GetClientRect();
  // The extra 1 is the captiontextoffset of the style. The client rectangle is then moved from the
  // placeholder's coordinates to the window's, in which the drawer records.
  const YPoint at{placeholder.GetWindowPosition().x, placeholder.GetWindowPosition().y + 1};
  expected = {expected.left + at.x, expected.top + at.y, expected.right + at.x, expected.bottom + at.y};
  ASSERT_FALSE(expected.IsEmpty());

  // The caption's upper-case flag rules while the text is painted; the control's own comes back.
  window->SetFlag(flags::kUpperCase, false);
  struct Case {
    std::uint8_t state;
    std::uint32_t alpha;
  };
  // The pressed state takes its alpha from clickedalpha: 255 x 0.5 = 127.5, cut to 127. The
  // enabled state keeps the full 255.
  for (const Case& c : {Case{YControl::kDrawEnabled, 255}, Case{YControl::kDrawEnabled | YControl::kDrawPressed, 127}}) {
    SCOPED_TRACE(int(c.state));
    window->state = c.state;
    YBitmap bitmap(window->GetSize());
    TextRecorder drawer(*textured, *window, bitmap);
    const YRect clip = drawer.GetClipRect();
    textured->PaintLook(*window, drawer);
    ASSERT_EQ(drawer.texts.size(), 1u);
    EXPECT_EQ(drawer.texts[0].text, "Title");
    EXPECT_EQ(drawer.texts[0].rect, expected);
    // Light text on the dark caption strip.
    EXPECT_EQ(drawer.texts[0].color, (c.alpha << 24) | 0xFFFFFF);
    EXPECT_EQ(drawer.GetClipRect(), clip);
    EXPECT_FALSE(window->HasFlag(flags::kUpperCase));
  }
  // A clip that misses the placeholder paints no text.
  YBitmap bitmap(window->GetSize());
  TextRecorder drawer(*textured, *window, bitmap);
  // Rows 60 to 119 lie well below the caption strip, which is 20 high.
  drawer.SetClipRect({0, 60, 199, 119});
  textured->PaintLook(*window, drawer);
  EXPECT_TRUE(drawer.texts.empty());
}

// Sixteen entries fill the table before the caption is set, so the decoration finds no free one.
// Layout and painting must then go on without a row.
TEST_F(CaptionDecoration, AFullAttachmentTableLeavesTheControlWithoutCaptionRowAndItsEntriesAlone) {
  LogControl* window = MakeWindow({200, 120}, false);
  window->SetControlType(style::kLookWindow);
  int marks[16] = {};
  // Borrowed entries are not owned by the window, which matters because marks is an array on the
  // stack. Each tag gets a different address, so an overwritten or swapped entry shows up.
  for (std::uint32_t tag = 1; tag <= 16; ++tag) window->SetAttachment(tag, &marks[tag - 1], YControl::kBorrowed, false);
  window->SetCaption("Title", 1);
  window->LayoutWindow();
  EXPECT_EQ(DecorationOf(*window), nullptr);
  EXPECT_TRUE(window->GetChildren().empty());
  for (std::uint32_t tag = 1; tag <= 16; ++tag) EXPECT_EQ(window->GetAttachment(tag), &marks[tag - 1]);
  YBitmap bitmap(window->GetSize());
  TextRecorder drawer(*textured, *window, bitmap);
  textured->PaintLook(*window, drawer);
  EXPECT_TRUE(drawer.texts.empty());
}

TEST_F(CaptionDecoration, TheCollapsedSizeIsTheCaptionHeightAndTheRowsLeastWidth) {
  LogControl* window = CaptionedWindow({200, 120});
  const YSize collapsed = textured->GetCollapsedSize(*window);
  // The strip's height and the panel's border below it.
  EXPECT_EQ(collapsed.height, 20 + textured->GetLookBorders(style::kLookWindow, 0).height);
  YCaptionPanel& panel = *DecorationOf(*window)->GetPanel();
  EXPECT_EQ(collapsed.width, panel.GetMinimalSize().width);
  // The insets alone take 4 + 4 = 8, so anything above that shows that the row's controls are
  // counted.
  EXPECT_GT(collapsed.width, 8);
  // Without caption look: twice the border.
  LogControl* plain = Add(window, "P", {0, 30}, {50, 50});
  plain->SetControlType(style::kLookButton);
  EXPECT_EQ(textured->GetCollapsedSize(*plain),
            (YSize{0, 2 * textured->GetLookBorders(style::kLookButton, 0).height}));
}

// A caption row wider than the content: the window's least width holds the title and the buttons,
// so laid out it shows them all whole and apart.
TEST_F(CaptionDecoration, TheLeastWidthHoldsTheCaptionTextAndItsButtons) {
  // At 60 wide the window starts out too narrow for its title, and kGrowToMinimal below lets the
  // layout widen it to the row's least width.
  LogControl* window = MakeWindow({60, 120});
  window->SetControlType(style::kLookWindow);
  window->SetCaptionBarButtons(0x01);
  for (const char* name : {"First button", "Second button"})
    window->AttachObject(MakeButtonInfo(YString::Literal(name), YCaptionRef(name, 0), false));
  window->SetCaption("A title longer than the window", 1);
  window->SetFlag(flags::kGrowToMinimal, true);
  window->InvalidateLayout();
  window->LayoutWindow();
  YCaptionPanel& panel = *DecorationOf(*window)->GetPanel();
  EXPECT_EQ(Row(*window), (Names{"Dummy", "First button", "Second button", "Close"}));
  EXPECT_GE(window->GetMinimalSize().width, panel.GetMinimalSize().width);
  EXPECT_GE(window->GetSize().width, panel.GetMinimalSize().width);
  ExpectCaptionRowsShowTheirCaptions(*window);
}

}  // namespace
