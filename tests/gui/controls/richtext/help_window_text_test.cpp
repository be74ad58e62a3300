#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/controls/help/HelpWindowText.h"
#include "gui/controls/help/YRichTextHelpService.h"
#include "gui/controls/menus/YPopupMenu.h"
#include "gui/controls/richtext/YRichTextCaptionPainter.h"
#include "support/StringPrinting.h"
#include "tests/gui/controls/ControlTestSupport.h"

namespace {

// A panel with three children and an attached object, inside a window.
struct HelpTest : ControlTest {
  void SetUp() override {
    ControlTest::SetUp();
    window = MakeWindow({300, 200}, false);
    panel = Add(window, "Panel", {0, 0}, {300, 200});
    a = Add(panel, "A", {0, 0}, {10, 10});
    b = Add(panel, "B", {20, 0}, {10, 10});
    c = Add(panel, "C", {40, 0}, {10, 10});
    auto object = std::make_unique<YAttachedObject>();
    object->SetHelpText(YString("Attached."));
    attached = object.get();
    panel->AttachObject(std::move(object));
  }
  // The body shown for the control, "-" when nothing is shown; the owner is recorded.
  std::string Shown(YControl* control) {
    std::string shown = "-";
    owner = nullptr;
    HelpWindowText(control, YString("<prelude/>"), [&](YControl& by, const YCaptionRef& content, const YString& title) {
      shown = Printable(content.GetText());
      owner = &by;
      EXPECT_EQ(Printable(title), "Help");
      EXPECT_NE(dynamic_cast<YRichTextCaptionPainter*>(content.Get().Painter.Get()), nullptr);
    });
    return shown;
  }
  LogControl* window = nullptr;
  LogControl* panel = nullptr;
  LogControl *a = nullptr, *b = nullptr, *c = nullptr;
  YAttachedObject* attached = nullptr;
  YControl* owner = nullptr;
};

const std::string kHint =
    "<p/><p><i><cgreen>Move mouse cursor on a control and press F1 to get detailed info about it. If the F1 key is "
    "captured by another application, try using Ctrl+F1 or Ctrl+H.</cgreen></i>";

TEST_F(HelpTest, GathersTheHelpThatApplies) {
  attached->SetShowsHelp(false);
  a->SetHelpText(YString("Help A."));
  EXPECT_EQ(Shown(a), "<prelude/><p><s/>Help A.");
  EXPECT_EQ(owner, window);
  // Nothing applies: no window.
  EXPECT_EQ(Shown(b), "-");
  EXPECT_EQ(Shown(nullptr), "-");

  // The climb through UseParentHelp: the parent's text, then its listed children, then the hint.
  panel->SetHelpText(YString("Panel."));
  b->SetFlag(flags::kUseParentHelp, true);
  EXPECT_EQ(Shown(b), "<prelude/><p><s/>Panel.<p><s/><left>Help A." + kHint);
  // The root stops the climb: its own text and its listed child.
  window->SetHelpText(YString("Window."));
  window->SetFlag(flags::kUseParentHelp, true);
  EXPECT_EQ(Shown(window), "<prelude/><p><s/>Window.<p><s/><left>Panel." + kHint);
  EXPECT_EQ(owner, window);

  // An empty text keeps UseParentHelp; a text of its own ends it.
  b->SetHelpText(YString());
  EXPECT_TRUE(b->HasFlag(flags::kUseParentHelp));
  b->SetHelpText(YString("Help B."));
  EXPECT_FALSE(b->HasFlag(flags::kUseParentHelp));
}

TEST_F(HelpTest, ListsVisibleListedChildrenAndAttachedObjects) {
  a->SetHelpText(YString("Help A."));
  b->SetHelpText(YString("Help B."));
  c->SetHelpText(YString("Help C."));
  EXPECT_EQ(Shown(panel), "<prelude/><p><s/><left>Attached.<p><s/><left>Help A.<p><s/><left>Help B.<p><s/><left>Help C." +
                              kHint);
  attached->SetShowsHelp(false);
  b->SetFlag(flags::kVisible, false);
  c->SetFlag(flags::kListInParentHelp, false);
  EXPECT_EQ(Shown(panel), "<prelude/><p><s/><left>Help A." + kHint);
  // A HelpRoot child gives its own list in place of its text; without ShowSubControlHelp nothing.
  a->SetFlag(flags::kHelpRoot, true);
  auto* grandchild = Add(a, "G", {0, 0}, {5, 5});
  grandchild->SetHelpText(YString("Help G."));
  EXPECT_EQ(Shown(panel), "<prelude/><p><s/><left>Help G." + kHint);
  a->SetFlag(flags::kShowSubControlHelp, false);
  EXPECT_EQ(Shown(panel), "-");
}

TEST_F(HelpTest, AMarkupErrorShowsNothingThroughTheService) {
  a->SetHelpText(YString("<a b="));
  EXPECT_THROW(HelpWindowText(a, YString(), [](YControl&, const YCaptionRef&, const YString&) {}), YException);
  std::int32_t shown = 0;
  YRichTextHelpService service(YString(), [&](YControl&, const YCaptionRef&, const YString&) { ++shown; });
  service.HelpWindowText(nullptr, 0, a);
  EXPECT_EQ(shown, 0);
  // F1 over a pop-up menu opens nothing: menus take no help keys.
  YPopupMenu menu(*window, YString("Menu"));
  menu.SetHelpText(YString("Menu help."));
  YRichTextHelpService installed(YString(), [&](YControl&, const YCaptionRef&, const YString&) { ++shown; });
  SetControlHelpService(&installed);
  YInputEvent f1 = MakeInput(YInputEvent::kKeyDown, 0, 0, 0, 112);
  f1.target = &menu;
  menu.DispatchEvent(&f1);
  SetControlHelpService(nullptr);
  EXPECT_EQ(shown, 0);
  // A detached control climbs to its topmost parent only.
  YControl detached(nullptr, YString("Detached"));
  detached.SetFlag(flags::kUseParentHelp, true);
  EXPECT_EQ(Shown(&detached), "-");
}

}  // namespace
