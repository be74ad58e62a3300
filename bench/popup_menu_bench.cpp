// The pop-up menu's sizing of 2000 rows (two passes over the captions, the columns for the work
// area) against the same 2000 captions measured once each at their natural size with the same
// drawer, DejaVu Sans at 13 pixels.
#include <memory>
#include <string>

#include "bench/Comparison.h"
#include "gui/controls/desktop/YDesktopControl.h"
#include "gui/controls/lists/YMeasuringDrawer.h"
#include "gui/controls/menus/YPopupMenu.h"
#include "gui/windows/YWindows.h"
#include "platform/windows/HeadlessWindowBackend.h"
#include "tests/gui/drawing/fonts/DejaVuSans.h"
#include "tests/support/StubStyle.h"

namespace {

// Gives the menu one font whatever is asked for, and 18 for metric 8; all other metrics are 0, so
// they add nothing to the sizes.
struct FontStyle : StubStyle {
  YFont* GetFont(std::int32_t, const YDrawOwner*, std::uint8_t) override { return &font; }
  std::int32_t GetMetric(std::int32_t index) override { return index == 8 ? 18 : 0; }
  YFont font;
};

// The nested blocks set the order of teardown: the menu and its measuring drawer go first, then
// the style is withdrawn and its font cleared, and the font engine stops last.
void PopupMenuContentSize2000Items(benchmark::State& state) {
  YFont::StartFontEngine();
  {
    FontStyle style;
    if (!LoadDejaVuSans(style.font, 13)) {
      state.SkipWithError("DejaVu Sans is missing");
      return;
    }
    YDesktopControl::InstallAsRootControlFactory();
    YWindowsModule module;
    auto backend = std::make_unique<platform::HeadlessWindowBackend>();
    // Set before the backend is moved into the window system, as the local pointer is empty
    // afterwards.
    backend->SetWorkArea({0, 0, 1920, 1080});
    module.InitializeGUI(std::make_unique<YWindowSystem>(std::move(backend)));
    YDesktopControl::Of(&module)->SetDefaultStyle(&style);
    YControl window(YDesktopControl::Of(&module), YString("W"));
    {
      YPopupMenu menu(window, YString("Menu"));
      for (int i = 0; i < 2000; ++i) {
        // Every third caption, 667 of the 2000, is longer, so the widths differ by more than the
        // digits.
        const std::string text = "Preset " + std::to_string(i) + (i % 3 == 0 ? " with a longer name" : "");
        menu.AddItem(YString::FromLatin1(text.c_str()), YString(), -1, i);
      }
      YMeasuringDrawer measuring(menu);
      std::int32_t width = 0, height = 0;
      CompareWithReference(
          state,
          [&](int) {
            menu.GetContentSize(width, height);
            benchmark::DoNotOptimize(width);
          },
          [&](int) {
            // The widest caption is kept and handed to DoNotOptimize, so the measuring cannot be
            // optimised away.
            std::int32_t widest = 0;
            for (std::int32_t row = 0; row < menu.GetItemCount(); ++row)
              widest = std::max(widest, YCaption::GetSize(menu.GetItem(row)->GetCaption(0), measuring.Get()).width);
            benchmark::DoNotOptimize(widest);
          },
          1.0, 2);
      state.counters["columns"] = menu.GetColumnCount();
    }
    // The desktop holds a pointer to the local style, so it is reset before the style goes out of
    // scope.
    YDesktopControl::Of(&module)->SetDefaultStyle(nullptr);
    YWindowsModule::SetRootControlFactory(nullptr);
    // Cleared by hand because the font must let go of its data while the engine still runs.
    style.font.Clear();
  }
  YFont::StopFontEngine();
}
BENCHMARK(PopupMenuContentSize2000Items)->Unit(benchmark::kMicrosecond);

}  // namespace
