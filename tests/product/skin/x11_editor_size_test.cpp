/*
 * Runs the plug-in editor in an X11 parent window, once per plug-in format, and compares what the
 * menu says with the window size the server reports. Each test opens a hosted editor, runs
 * commands on it and pumps the host until the window has the expected size. The closed editor's
 * state bytes then go to a second hosted instance before that one opens, so the bytes are all the
 * two share. The helpers return null or false when a wait fails, and the tests assert on that.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/editors/plugin/ProductMainMenu.h"
#include "gui/editors/plugin/YProductGUIEditor.h"
#include "gui/windows/YWindowSystem.h"
#include "plugin/base/PluginBaseCalls.h"
#include "product/adapter/HostedProductEditor.h"
#include "support/StringPrinting.h"
#include "support/X11EditorHostTest.h"

// The editor's size as a user meets it in a host, through each adapter: the main menu ticks the
// zoom the editor shows, and the host's saved state opens the next editor at that size; the menu
// collapses the equalizer graph and brings it back, the host's window following both.
namespace {

// The parameter picks the adapter: true runs as VST3, false as VST2.
class X11EditorSize : public X11EditorHostTest, public ::testing::WithParamInterface<bool> {
 protected:
  // Null means the host did not open, no embedded child appeared while pumping, or the root is of
  // another type, so callers must check before using it.
  YProductGUIEditor* OpenEditor(HostedProductEditor& hosted) {
    hosted.Start(512);
    if (!hosted.Open(ParentHandle())) return nullptr;
    std::uint32_t version = 0, flags = 0;
    if (!PumpUntil([&] { hosted.Pump(); }, [&] { return input.FindEmbeddedChild(parent, version, flags) != 0; }))
      return nullptr;
    return dynamic_cast<YProductGUIEditor*>(plugin_calls::GetEditorRoot(hosted.Plugin()));
  }
  // The icon of the menu row of that command.
  static std::string ZoomIcon(YProductGUIEditor& editor, std::int32_t command) {
    // The menu is built anew on each call, so the icon reflects the editor's state at that moment.
    // A missing command gives a text that matches no icon.
    for (const ProductMainMenu::Item& item : ProductMainMenu(editor).BuildItems())
      if (item.command == command) return Printable(item.icon);
    return "(no row)";
  }
  // The editor's window as the server has it.
  bool WindowIs(HostedProductEditor& hosted, YProductGUIEditor& editor, int width, int height) {
    int x = 0, y = 0, w = 0, h = 0;
    // A resize reaches the server asynchronously, so the geometry is polled while the host gets
    // its turns. The sizes are compared only after a successful query.
    return PumpUntil([&] { hosted.Pump(); }, [&] {
      return input.GetGeometry(YWindowSystem::GetWindowRecord(editor)->window.id, x, y, w, h) && w == width &&
             h == height;
    });
  }
};

TEST_P(X11EditorSize, TheMenuTicksTheZoomAndTheSavedStateOpensAtIt) {
  // Declared outside the block so that the bytes outlive the first hosted editor, which is
  // destroyed before the second is made.
  std::vector<std::uint8_t> saved;
  {
    std::unique_ptr<HostedProductEditor> hosted = MakeHostedEditor(GetParam());
    SCOPED_TRACE(hosted->Format());
    YProductGUIEditor* editor = OpenEditor(*hosted);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(ZoomIcon(*editor, ProductMainMenu::kZoom100), "checkboxon") << "the editor opens at 100%";
    EXPECT_EQ(ZoomIcon(*editor, ProductMainMenu::kZoom75), "zoomout");
    ProductMainMenu(*editor).RunCommand(ProductMainMenu::kZoom75);
    // Three quarters of the full 900 x 780: 900 x 0.75 = 675 and 780 x 0.75 = 585.
    ASSERT_TRUE(WindowIs(*hosted, *editor, 675, 585));
    EXPECT_EQ(ProductMainMenu(*editor).CurrentZoomRow(), 1);
    EXPECT_EQ(ZoomIcon(*editor, ProductMainMenu::kZoom75), "checkboxon");
    EXPECT_EQ(ZoomIcon(*editor, ProductMainMenu::kZoom100), "zoomdefault");
    hosted->Close();
    // Taken after the close, so the size has to outlive the editor's window.
    saved = hosted->GetState();
    ASSERT_FALSE(saved.empty());
  }
  std::unique_ptr<HostedProductEditor> reopened = MakeHostedEditor(GetParam());
  // Set before opening, so this checks the size the editor opens at, not a resize of an open one.
  ASSERT_TRUE(reopened->SetState(saved));
  YProductGUIEditor* editor = OpenEditor(*reopened);
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(WindowIs(*reopened, *editor, 675, 585))
      << "the editor opened at " << editor->GetSize().width << "x" << editor->GetSize().height;
  EXPECT_EQ(ZoomIcon(*editor, ProductMainMenu::kZoom75), "checkboxon");
  reopened->Close();
  EXPECT_EQ(dialogs.Get(), std::vector<std::string>{}) << "no message";
}

TEST_P(X11EditorSize, TheGraphCollapsesAndComesBackWithTheHostsWindow) {
  // 900 wide, the background above the graph's panel: 1016 of its 1800 × 1560 pixels.
  constexpr int kCollapsedHeight = 508;
  std::vector<std::uint8_t> saved;
  {
    std::unique_ptr<HostedProductEditor> hosted = MakeHostedEditor(GetParam());
    SCOPED_TRACE(hosted->Format());
    YProductGUIEditor* editor = OpenEditor(*hosted);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->HasBandViews());
    EXPECT_EQ(ZoomIcon(*editor, ProductMainMenu::kShowEqualizerGraph), "checkboxon") << "the graph shows";
    // Also false when no child has that name. The check for true before the steps shows the child
    // exists, so a later false means hidden.
    const auto graphShown = [&] {
      for (YControl* each : editor->GetChildren())
        if (each->GetName() == YString("Pellary 1")) return each->IsVisibleInTree();
      return false;
    };
    EXPECT_TRUE(graphShown());
    // The menu's row, then the skin's button, then the row again.
    const struct {
      bool button;
      int height;
      // Each step toggles the graph. Three toggles from shown end collapsed, which is the state
      // saved below. Heights are half the background's pixels: 1016 / 2 = 508 and 1560 / 2 = 780.
      bool shown;
    } steps[] = {{false, kCollapsedHeight, false}, {true, 780, true}, {false, kCollapsedHeight, false}};
    for (const auto& step : steps) {
      SCOPED_TRACE(step.height);
      // Drops the requests of earlier steps, so the last entry checked below belongs to this one.
      hosted->resizes.clear();
      if (step.button) {
        editor->RunControlCommand(YString("graph"));
      } else {
        ProductMainMenu(*editor).RunCommand(ProductMainMenu::kShowEqualizerGraph);
      }
      EXPECT_TRUE(WindowIs(*hosted, *editor, 900, step.height))
          << "the editor is " << editor->GetSize().width << "x" << editor->GetSize().height;
      ASSERT_FALSE(hosted->resizes.empty()) << "the host was asked to resize its window";
      EXPECT_EQ(hosted->resizes.back(), (std::pair<std::int32_t, std::int32_t>{900, step.height}));
      EXPECT_EQ(graphShown(), step.shown);
      EXPECT_EQ(ZoomIcon(*editor, ProductMainMenu::kShowEqualizerGraph), step.shown ? "checkboxon" : "checkboxoff");
    }
    hosted->Close();
    saved = hosted->GetState();
  }
  // The host's saved state opens the next editor collapsed.
  std::unique_ptr<HostedProductEditor> reopened = MakeHostedEditor(GetParam());
  ASSERT_TRUE(reopened->SetState(saved));
  YProductGUIEditor* editor = OpenEditor(*reopened);
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->AreBandViewsCollapsed());
  EXPECT_TRUE(WindowIs(*reopened, *editor, 900, kCollapsedHeight));
  reopened->Close();
  EXPECT_EQ(dialogs.Get(), std::vector<std::string>{}) << "no message";
}

INSTANTIATE_TEST_SUITE_P(BothFormats, X11EditorSize, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& format) { return format.param ? "VST3" : "VST2"; });

}  // namespace
