#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "gui/binding/skinned/YSkinnedImage.h"
#include "gui/binding/skinned/YSkinnedMenuSelector.h"
#include "gui/binding/skinned/YSkinnedSlider.h"
#include "gui/binding/skinned/YSkinnedXYPad.h"
#include "gui/controls/lists/YListBox.h"
#include "gui/controls/menus/YPopupMenu.h"
#include "gui/controls/menus/YPopupMenuService.h"
#include "gui/windows/YTimer.h"
#include "gui/windows/YWindows.h"
#include "platform/x11/testing/X11TestInput.h"
#include "support/GoldenImages.h"
#include "support/MessagePumping.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/MenuFixtures.h"
#include "tests/gui/controls/X11TestModule.h"
#include "tests/gui/controls/skinned/SkinnedFixtures.h"

// A window of a skinned slider, menu selector and XY pad: driven with XTest in a real X11 window
// (a drag, a wheel turn, a click that asks for the item menu, a pad drag), and painted headless at
// the values that input gives into the golden the screen must show.
namespace {

// What the input below gives: the slider's handle 10 pixels up of its 178 of travel, one notch
// and the third menu row, and a pad drag 12 pixels right and up.
constexpr double kDraggedSlider = 0.5 + 10.0 / 178.0;
constexpr std::int32_t kChosenItem = 2;

const char* const kShapes[] = {"Shapes # Low shelf", "Shapes # Bell", "Shapes # High shelf", "Shapes # Notch"};

struct SkinnedEditor {
  SkinnedEditor() : shape(kShapes, 4, 0) {}
  std::unique_ptr<YControl> window;
  TextParameter level;
  ListParameter shape;
  TextParameter x;
  TextParameter y;
  YSkinnedSlider* slider = nullptr;
  YSkinnedMenuSelector* selector = nullptr;
  YSkinnedXYPad* pad = nullptr;
};

void AddSkin(FakeSkin& skin) {
  AddSliderSkin(skin);
  AddPadSkin(skin);
  skin.Add("backdrop", 200, 216, [](std::int32_t, std::int32_t y) { return 0xFF000000u | std::uint32_t(24 + y / 12) * 0x010101u; });
  skin.Add("box", 80, 20, [](std::int32_t x, std::int32_t y) {
    return x == 0 || y == 0 || x == 79 || y == 19 ? 0xFF8090A0u : 0xFF1C2430u;
  });
}

bool BuildEditor(SkinnedEditor& editor, YControl* desktop, FakeSkin& skin, YPoint at) {
  editor.window = std::make_unique<YControl>(desktop, YString("Skinned editor"));
  YControl* window = editor.window.get();
  KeepHandPlaced(window);
  window->SetSize({200, 216});
  if (!window->CreateNativeWindow({at.x, at.y, at.x + 199, at.y + 215}, false)) return false;
  // An opaque picture under the controls: every repaint starts from it, as an editor's does.
  auto* backdrop = new YSkinnedImage(window, YString("Backdrop"));
  ControlNode backdropNode;
  backdropNode.Text("image", "backdrop");
  backdrop->ReadTemplate(*backdropNode, skin.repository);
  backdrop->Place({0, 0}, backdrop->GetSize());
  editor.slider = new YSkinnedSlider(window, YString("Level"), &editor.level);
  ControlNode sliderNode;
  sliderNode.Text("size", "40,200").Text("image", "cap").Text("imagebg", "groove").Text("imagehighlight", "lit");
  editor.slider->ReadTemplate(*sliderNode, skin.repository);
  editor.slider->Place({8, 8}, {40, 200});
  editor.selector = new YSkinnedMenuSelector(window, YString("Shape"), &editor.shape);
  ControlNode menuNode;
  menuNode.Text("image", "box").Int("hidecategory", 1).Int("arrowwidth", 12).Int("showarrows", 1);
  menuNode.Text("arrowfillcolor", "F0A030FF").Int("arrowx", 3).Int("arroww", 5).Int("arrowh", 4);
  menuNode.Text("font", "DejaVu Sans").Double("fontheight", 12).Text("color", "F0F0F0FF");
  editor.selector->ReadTemplate(*menuNode, skin.repository);
  editor.selector->Place({64, 8}, {128, 20});
  editor.pad = new YSkinnedXYPad(window, YString("Pad"), &editor.x, &editor.y);
  ControlNode padNode;
  padNode.Text("image", "knobcap").Text("imagebg", "padbg").Text("corner", "4,4").Text("size", "128,128");
  editor.pad->ReadTemplate(*padNode, skin.repository);
  editor.pad->Place({64, 40}, {128, 128});
  window->LayoutWindow();
  window->ShowWindow();
  return true;
}

void SetValues(SkinnedEditor& editor, double slider, std::int32_t item, double x, double y) {
  editor.level.value.SetNormalized(slider);
  editor.shape.value.Assign(item);
  editor.x.value.SetNormalized(x);
  editor.y.value.SetNormalized(y);
}

// The pad's values after the drag, as the X11 run measures them.
constexpr double kDraggedX = 0.56;
constexpr double kDraggedY = 0.56;

struct SkinnedEditorGolden : ControlTest {};

TEST_F(SkinnedEditorGolden, SliderMenuSelectorAndPadAfterTheirInput) {
  MenuStyle menuStyle;
  ASSERT_TRUE(menuStyle.loaded);
  desktop->SetDefaultStyle(&menuStyle);
  {
    FakeSkin skin;
    AddSkin(skin);
    SkinnedEditor editor;
    SetValues(editor, kDraggedSlider, kChosenItem, kDraggedX, kDraggedY);
    ASSERT_TRUE(BuildEditor(editor, desktop, skin, {100, 100}));
    YBitmap shot;
    ASSERT_TRUE(system->TakeScreenshot(*editor.window, shot));
    GoldenImages::ExpectMatchesGolden(shot, "skinned_editor");
  }
  desktop->SetDefaultStyle(&style);
}

// Where the X11 suites show the editor on the screen.
constexpr YPoint kAt{80, 70};

class X11SkinnedEditor : public X11StyledTest<MenuStyle> {
 protected:
  // The editor at its middle values, on the screen at kAt.
  bool ShowsEditor(FakeSkin& skin, SkinnedEditor& editor) {
    AddSkin(skin);
    SetValues(editor, 0.5, 0, 0.5, 0.5);
    return BuildEditor(editor, desktop, skin, kAt) && ShowsUp(*editor.window);
  }
};

TEST_F(X11SkinnedEditor, ADragAWheelTheItemMenuAndAPadDragPaintTheGolden) {
  ASSERT_TRUE(style.loaded);
  const auto pump = [&](int milliseconds) { PumpMessagesUntil(*system, [] { return false; }, milliseconds); };
  {
    FakeSkin skin;
    SkinnedEditor editor;
    ASSERT_TRUE(ShowsEditor(skin, editor));
    YControl& window = *editor.window;

    // The slider: up 10 pixels in two moves.
    const YPoint slider{kAt.x + 28, kAt.y + 108};
    input.MovePointer(slider.x, slider.y);
    input.Sync();
    pump(100);
    input.Button(1, true);
    input.Sync();
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return editor.slider->IsDragging(); }));
    input.MovePointer(slider.x, slider.y - 4);
    input.Sync();
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return editor.level.value.GetNormalized() > 0.5; }));
    pump(100);
    input.MovePointer(slider.x, slider.y - 10);
    input.Sync();
    pump(100);
    input.Button(1, false);
    input.Sync();
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return !editor.slider->IsDragging(); }));
    EXPECT_NEAR(editor.level.value.GetNormalized(), kDraggedSlider, 1e-9);

    // One wheel notch up steps the menu forward.
    const YPoint menu{kAt.x + 64 + 64, kAt.y + 18};
    input.MovePointer(menu.x, menu.y);
    input.Sync();
    pump(100);
    input.Click(4);
    input.Sync();
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return editor.shape.Index() == 1; }));

    // A click in the middle asks for the item menu; the hook stands in for the pop-up and
    // answers the third item.
    RecordingMenus menus;
    menus.answer = kChosenItem;
    input.Click(1);
    input.Sync();
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return editor.shape.Index() == kChosenItem; }, 4000))
        << "item " << editor.shape.Index();
    ASSERT_EQ(menus.shown.size(), 1u);
    EXPECT_EQ(menus.shown[0].size(), 4u);
    pump(200);

    // The pad: 12 pixels right and up from its centre.
    const YPoint pad{kAt.x + 64 + 64, kAt.y + 40 + 64};
    input.MovePointer(pad.x, pad.y);
    input.Sync();
    pump(100);
    input.Button(1, true);
    input.Sync();
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return editor.pad->IsDragging(); }));
    input.MovePointer(pad.x + 12, pad.y - 12);
    input.Sync();
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return editor.x.value.GetNormalized() > 0.5; }));
    pump(100);
    input.Button(1, false);
    input.Sync();
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return !editor.pad->IsDragging(); }));
    EXPECT_NEAR(editor.x.value.GetNormalized(), kDraggedX, 1e-9);
    EXPECT_NEAR(editor.y.value.GetNormalized(), kDraggedY, 1e-9);

    input.MovePointer(kAt.x + 500, kAt.y + 500);
    input.Sync();
    pump(300);
    window.UpdateWindowNow();
    pump(100);
    const YSize size = window.GetSize();
    YBitmap screen(size);
    ASSERT_TRUE(backend->ReadWindowPixels(system->GetWindowRecord(window)->window.id, YBitmapWriter(screen).Pixels(),
                                          size.width, size.height));
    ExpectScreenMatchesGolden(screen, "skinned_editor");
    EXPECT_EQ(backend->GetErrorCount(), 0);
  }
}

// The real pop-up menu behind the menu service: while its modal loop runs, a GUI timer finds the
// menu on the screen and clicks its row with XTest, as a user would.
struct ClickingPopupMenus : YControlMenuService {
  ClickingPopupMenus(YWindowSystem& system, platform::X11TestInput& input, std::int32_t row)
      : system(system), input(input), row(row) {
    SetControlMenuService(this);
  }
  ~ClickingPopupMenus() { SetControlMenuService(nullptr); }
  std::int32_t ShowMenu(YControl& owner, const std::vector<YControlMenuItem>& items) override {
    ++shown;
    ticks.Start(20);
    const std::int32_t chosen = popups.ShowMenu(owner, items);
    ticks.Stop();
    return chosen;
  }
  void OnTick() {
    for (YWindowClient* client : YWindows::Get()->GetTopLevelWindows()) {
      auto* menu = dynamic_cast<YPopupMenu*>(client);
      if (menu == nullptr || !system.IsWindowVisible(*menu) || menu->GetItemCount() <= row) continue;
      // Once the menu has been up a moment, so its first paint is on the screen.
      if (++visibleTicks < 5) return;
      ticks.Stop();
      const YRect placed = system.GetWindowRect(*menu);
      const YRect item = menu->GetItemRect(row);
      input.MovePointer(placed.left + (item.left + item.right) / 2, placed.top + (item.top + item.bottom) / 2);
      input.Click(1);
      return;
    }
  }
  YWindowSystem& system;
  platform::X11TestInput& input;
  std::int32_t row;
  YPopupMenuService popups;
  struct Ticks : YTimer {
    explicit Ticks(ClickingPopupMenus& menus) : menus(menus) {}
    void Fire() override { menus.OnTick(); }
    ClickingPopupMenus& menus;
  } ticks{*this};
  std::int32_t shown = 0;
  std::int32_t visibleTicks = 0;
};

// A click in the selector's middle opens the real pop-up of its items modally; a click on the
// third row chooses it and the loop ends. Run several times: the modal loop must never stall.
TEST_F(X11SkinnedEditor, TheRealItemMenuOpensModallyAndAClickOnARowChoosesIt) {
  ASSERT_TRUE(style.loaded);
  FakeSkin skin;
  SkinnedEditor editor;
  ASSERT_TRUE(ShowsEditor(skin, editor));
  ClickingPopupMenus menus(*system, input, kChosenItem);
  for (std::int32_t round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    editor.shape.value.Assign(0);
    input.MovePointer(kAt.x + 64 + 64, kAt.y + 18);
    PumpMessagesUntil(*system, [] { return false; }, 50);
    const std::int32_t before = menus.shown;
    menus.visibleTicks = 0;
    // The menu that just closed leaves a moment in which clicks are swallowed (the click that
    // closed it must not reach the selector beneath); a user's next click comes later.
    PumpMessagesUntil(*system, [&] { return !system->IsInputHeld(); }, 1000);
    input.Click(1);
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return editor.shape.Index() == kChosenItem; }, 4000))
        << "item " << editor.shape.Index() << ", menus shown " << menus.shown - before;
    EXPECT_EQ(menus.shown, before + 1);
  }
}

}  // namespace
