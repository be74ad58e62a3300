#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/streams/YMemoryStream.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/editors/plugin/YProductGUIEditor.h"
#include "gui/windows/YWindowSystem.h"
#include "platform/x11/X11WindowBackend.h"
#include "plugin/base/PluginBaseCalls.h"
#include "product/adapter/HostedProductEditor.h"
#include "storage/tree/YXMLItem.h"
#include "support/GoldenImages.h"
#include "support/StringPrinting.h"
#include "support/X11EditorHostTest.h"
#include "tests/gui/styles/StyleTestSupport.h"

// A value that changes without the mouse, as an A/B switch changes it, repaints its knob and
// readout whole, and the switch of the slot left shows it off again: what the server shows of
// them after B, a drag and A is what it showed before.
// The released library's style frames the editor's window, so its controls lie inside a border;
// each control is repainted in its own place, not shifted by that border.
namespace {

// A host state with its editor size taken out, as a session saved without one holds it: its load
// leaves the editor's size alone, so it does not lay out and repaint the whole editor.
std::vector<std::uint8_t> WithoutEditorSize(const std::vector<std::uint8_t>& state) {
  YMemoryStream source;
  source.Attach(state.data(), static_cast<std::int64_t>(state.size()));
  YXMLItem root;
  root.LoadFromStreamChecked(source);
  root.RemoveAttribute(YHashedName("EditorSize2"));
  YMemoryStream target;
  root.SaveToStream(target, true);
  return std::vector<std::uint8_t>(target.GetData(), target.GetData() + target.GetSize());
}

class X11ABRoundTripPaint : public X11EditorHostTest {
 protected:
  YProductGUIEditor* OpenEditor() {
    hosted.Start(512);
    if (!hosted.Open(ParentHandle())) return nullptr;
    std::uint32_t version = 0, flags = 0;
    if (!PumpUntil([&] { Pump(); }, [&] { return input.FindEmbeddedChild(parent, version, flags) != 0; }))
      return nullptr;
    return dynamic_cast<YProductGUIEditor*>(plugin_calls::GetEditorRoot(hosted.Plugin()));
  }
  // The host's GUI turn beside a block of silence, as a host whose transport stands.
  void Pump() {
    hosted.Process(block);
    hosted.Pump();
  }
  void Settle(int rounds = 6) {
    input.Sync();
    for (int round = 0; round < rounds; ++round) Pump();
  }
  YControl* Placed(YProductGUIEditor& editor, const char* name, const char* kind) {
    for (const YControlPlacement& placed : editor.GetPlacements()) {
      YControl* control = placed.control;
      if (control == nullptr || Printable(control->GetName()) != name) continue;
      if (std::string(typeid(*control).name()).find(kind) != std::string::npos) return control;
    }
    return nullptr;
  }
  YPoint ScreenCentre(YControl& control) {
    const YPoint at = control.GetWindowPosition();
    const YSize size = control.GetSize();
    return {kParentX + at.x + size.width / 2, kParentY + at.y + size.height / 2};
  }
  void ClickOn(YControl& control) {
    const YPoint at = ScreenCentre(control);
    input.MovePointer(at.x, at.y);
    Settle();
    input.Click(1);
    Settle();
  }
  // The rectangle of the window as the server shows it.
  std::vector<std::uint32_t> Shown(YProductGUIEditor& editor, const YRect& area) {
    auto& backend = static_cast<platform::X11WindowBackend&>(editor.GetWindowSystem()->GetBackend());
    const YSize size = editor.GetSize();
    YBitmap shot(size);
    EXPECT_TRUE(backend.ReadWindowPixels(YWindowSystem::GetWindowRecord(editor)->window.id,
                                         YBitmapWriter(shot).Pixels(), size.width, size.height));
    std::vector<std::uint32_t> pixels;
    for (std::int32_t y = area.top; y <= area.bottom; ++y)
      for (std::int32_t x = area.left; x <= area.right; ++x) pixels.push_back(shot.GetPixels()[y * size.width + x] | 0xFF000000u);
    return pixels;
  }
  static YRect WindowRect(YControl& control) {
    const YPoint at = control.GetWindowPosition();
    const YSize size = control.GetSize();
    return {at.x, at.y, at.x + size.width - 1, at.y + size.height - 1};
  }

  HostedVST3Editor hosted;
  StereoBlock block{512};
};

TEST_F(X11ABRoundTripPaint, TheKnobAndItsReadoutComeBackAsTheyWere) {
  BuiltInStyleInUse style(KELVORY_BUILT_IN_STYLE);
  YProductGUIEditor* editor = OpenEditor();
  ASSERT_NE(editor, nullptr);
  YControl* a = Placed(*editor, "a", "Switch");
  YControl* b = Placed(*editor, "b", "Switch");
  YControl* knob = Placed(*editor, "2", "YImageValueControl");
  YControl* readout = Placed(*editor, "2", "YSkinnedValueControl");
  ASSERT_TRUE(a != nullptr && b != nullptr && knob != nullptr && readout != nullptr);
  auto* value = dynamic_cast<YValueEditor*>(knob);
  ASSERT_NE(value, nullptr);
  // The knob with its readout below it.
  const YRect area{std::min(WindowRect(*knob).left, WindowRect(*readout).left), WindowRect(*knob).top,
                   std::max(WindowRect(*knob).right, WindowRect(*readout).right), WindowRect(*readout).bottom};
  const YRect areas[] = {area, WindowRect(*b)};
  Settle(30);
  std::vector<std::vector<std::uint32_t>> before;
  for (const YRect& each : areas) before.push_back(Shown(*editor, each));
  const std::string shownBefore = Printable(value->GetValue()->GetDisplayText());

  ClickOn(*b);
  const YPoint centre = ScreenCentre(*knob);
  input.MovePointer(centre.x, centre.y);
  Settle();
  input.Button(1, true);
  for (int step = 1; step <= 8; ++step) {
    input.MovePointer(centre.x, centre.y - 4 * step);
    Settle(2);
  }
  input.Button(1, false);
  Settle();
  EXPECT_NE(Printable(value->GetValue()->GetDisplayText()), shownBefore) << "the drag moved B's knob";
  ClickOn(*a);
  input.MovePointer(kParentX / 2, kParentY / 2);
  Settle(30);
  EXPECT_EQ(Printable(value->GetValue()->GetDisplayText()), shownBefore) << "A's value is back";

  for (std::size_t n = 0; n < std::size(areas); ++n) {
    SCOPED_TRACE(n == 0 ? "the knob and its readout" : "the B switch");
    const YRect& each = areas[n];
    const std::vector<std::uint32_t> after = Shown(*editor, each);
    ASSERT_EQ(after.size(), before[n].size());
    const std::int32_t width = each.right - each.left + 1;
    std::int32_t differing = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
      if (before[n][i] == after[i]) continue;
      if (++differing <= 3) {
        ADD_FAILURE() << "pixel " << each.left + std::int32_t(i) % width << "," << each.top + std::int32_t(i) / width
                      << " was " << std::hex << before[n][i] << ", is " << after[i];
      }
    }
    EXPECT_EQ(differing, 0) << "of " << after.size() << " pixels";
  }
  hosted.Close();
}

// The A and B switches show the current slot however it became current: a click on either, and a
// host's load of a state saved with B current while the editor is open.
TEST_F(X11ABRoundTripPaint, TheSlotSwitchesShowTheSlotAClickOrAHostLoadMadeCurrent) {
  BuiltInStyleInUse style(KELVORY_BUILT_IN_STYLE);
  YProductGUIEditor* editor = OpenEditor();
  ASSERT_NE(editor, nullptr);
  YControl* a = Placed(*editor, "a", "Switch");
  YControl* b = Placed(*editor, "b", "Switch");
  ASSERT_TRUE(a != nullptr && b != nullptr);
  const auto shownSwitches = [&] {
    input.MovePointer(kParentX / 2, kParentY / 2);
    Settle(30);
    return std::vector<std::vector<std::uint32_t>>{Shown(*editor, WindowRect(*a)), Shown(*editor, WindowRect(*b))};
  };
  const auto onA = shownSwitches();
  ClickOn(*b);
  const auto onB = shownSwitches();
  ASSERT_TRUE(onB[0] != onA[0]) << "the A switch went off with the click on B";
  ASSERT_TRUE(onB[1] != onA[1]) << "the B switch came on with the click on B";
  const std::vector<std::uint8_t> savedOnB = WithoutEditorSize(hosted.GetState());
  ClickOn(*a);
  EXPECT_TRUE(shownSwitches() == onA) << "the click on A shows A on and B off again";

  ASSERT_TRUE(hosted.SetState(savedOnB));
  const auto loaded = shownSwitches();
  EXPECT_TRUE(loaded[0] == onB[0]) << "the A switch is off after the load";
  EXPECT_TRUE(loaded[1] == onB[1]) << "the B switch is on after the load";
  hosted.Close();
}

// In the released library's style, which frames windows, each control still sits where the skin
// puts it over the background: its place in the skin's pixels times the editor's factor.
TEST_F(X11ABRoundTripPaint, EveryControlSitsOnItsPlaceInTheSkin) {
  BuiltInStyleInUse style(KELVORY_BUILT_IN_STYLE);
  YProductGUIEditor* editor = OpenEditor();
  ASSERT_NE(editor, nullptr);
  Settle();
  const double factor = editor->GetPlacementFactor();
  std::int32_t misplaced = 0;
  for (const YControlPlacement& placed : editor->GetPlacements()) {
    const YPoint at = placed.control->GetWindowPosition();
    const YPoint skin{std::int32_t(std::lround(placed.left * factor)), std::int32_t(std::lround(placed.top * factor))};
    if (at.x == skin.x && at.y == skin.y) continue;
    if (++misplaced <= 3)
      ADD_FAILURE() << Printable(placed.control->GetName()) << " at " << at.x << "," << at.y << ", its place " << skin.x
                    << "," << skin.y;
  }
  EXPECT_EQ(misplaced, 0) << "of " << editor->GetPlacements().size() << " controls";
  hosted.Close();
}

}  // namespace
