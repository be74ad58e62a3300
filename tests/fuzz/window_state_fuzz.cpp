// A window state file lies in the user's folder: whatever it holds, loading it into a window never
// raises, answers 0 or 1, leaves a window that lies inside the work area when its place was read,
// and a scroll bar whose page holds at least one position; the state then saves again.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "FuzzHeadlessGUI.h"
#include "gui/controls/base/YDesktopControl.h"
#include "gui/controls/standard/YScrollBar.h"
#include "gui/windows/YWindowSystem.h"
#include "gui/windows/YWindows.h"
#include "platform/windows/HeadlessWindowBackend.h"
#include "storage/files/YFile.h"
#include "tests/support/StubStyle.h"

namespace {

class FixtureStyle : public StubStyle {
 public:
  FixtureStyle() { SetScaleFactor(1.5); }
};

// A GUI module over the headless window system and one window: a collapsable panel with a named
// child and a scroll bar, all taking part in the state.
struct Fixture {
  Fixture() {
    std::string folder = (std::filesystem::temp_directory_path() / "kelvory-window-state-fuzz-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) std::abort();
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    YFile::ForgetSystemPaths();
    desktop = StartHeadlessGUI(module, &style);
    window = std::make_unique<YControl>(desktop, YString::Literal("Fuzzed"));
    window->SetSize({300, 200});
    if (!window->CreateNativeWindow({100, 100, 399, 299}, false)) std::abort();
    window->SetFlag(flags::kResizableX, true);
    window->SetFlag(flags::kResizableY, true);
    window->SetFlag(flags::kCollapsable, true);
    panel = new YControl(window.get(), YString::Literal("Panel"));
    panel->SetFlag(flags::kCollapsable, true);
    new YControl(panel, YString::Literal("Inner"));
    bar = new YScrollBar(window.get(), YString::Literal("Bar"));
    bar->Place({0, 0}, {16, 120});
    window->LayoutWindow();
    path = window->GetWindowStateFileName();
  }

  FixtureStyle style;
  std::unique_ptr<YWindowsModule> module;
  YDesktopControl* desktop = nullptr;
  std::unique_ptr<YControl> window;
  YControl* panel = nullptr;
  YScrollBar* bar = nullptr;
  YString path;
};

std::string Native(const YString& text) {
  std::string out;
  for (std::int32_t i = 0; i < text.GetLength(); ++i) out += char(text[i]);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fixture fixture;
  YControl& window = *fixture.window;
  if (window.IsWindowMaximized()) window.RestoreWindowSize();
  window.SetFlag(flags::kStateLoaded, false);
  window.SetScreenPosition({100, 100});
  window.ResizeWindow({300, 200});
  {
    std::ofstream out(Native(fixture.path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::int32_t result = window.LoadWindowStateFile();
  FuzzCheck(result == 0 || result == 1);
  if (window.HasFlag(flags::kStateLoaded) && !window.IsWindowMaximized()) {
    const YPoint at = window.GetScreenPosition();
    const YSize extent = window.GetSize();
    FuzzCheck(at.x >= 0 && at.y >= 0);
    FuzzCheck(extent.width <= 1920 && extent.height <= 1080);
  }
  FuzzCheck(fixture.bar->GetPageSize() >= 1);
  FuzzCheck(window.SaveWindowStateFile() == 0 || window.SaveWindowStateFile() == 1);
  return 0;
}
