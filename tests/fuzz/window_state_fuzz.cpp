// A window state file lies in the user's folder: whatever it holds, loading it into a window never
// raises, answers 0 or 1, leaves a window that lies inside the work area when its place was read,
// a scroll bar whose page holds at least one position, check boxes in a state they can paint and
// group buttons on one of their values; the state then saves again.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "FuzzHeadlessGUI.h"
#include "gui/controls/desktop/YDesktopControl.h"
#include "gui/controls/standard/YButton.h"
#include "gui/controls/standard/YCheckBox.h"
#include "gui/controls/standard/YCheckBoxGroup.h"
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
// child, a scroll bar, two radio check boxes, a switchable button and two group buttons, all
// taking part in the state.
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
    for (const char* name : {"Low", "High"}) {
      auto* box = new YCheckBox(window.get(), YString::Literal(name), YCaptionRef(), YBoolRef::Value(0));
      box->SetOptions(YCheckBox::kThreeState);
      group.Add(box);
    }
    toggle = new YButton(window.get(), YString::Literal("Toggle"), YCaptionRef());
    toggle->SetStateFlags(toggle->GetStateFlags() | YButton::kSwitchable);
    for (std::int32_t i = 0; i < 2; ++i) {
      auto* button = new YButton(window.get(), YString::Literal(i == 0 ? "First" : "Second"), YCaptionRef());
      button->SetGroupValue(&groupValue);
      button->SetSwitchedValue(i + 1);
    }
    window->LayoutWindow();
    path = window->GetWindowStateFileName();
  }

  FixtureStyle style;
  std::unique_ptr<YWindowsModule> module;
  YDesktopControl* desktop = nullptr;
  std::unique_ptr<YControl> window;
  YControl* panel = nullptr;
  YScrollBar* bar = nullptr;
  YCheckBoxGroup group;
  YButton* toggle = nullptr;
  std::int32_t groupValue = 1;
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
  for (YCheckBox* box : fixture.group.GetBoxes()) {
    FuzzCheck(box->GetCheck() >= 0 && box->GetCheck() <= 2);
    bool paints = true;
    try {
      box->GetStateImage(box->GetCheck());
    } catch (...) {
      paints = false;
    }
    FuzzCheck(paints);
  }
  FuzzCheck(fixture.toggle->GetSwitchedByte() <= 1);
  FuzzCheck(fixture.groupValue == 1 || fixture.groupValue == 2);
  FuzzCheck(window.SaveWindowStateFile() == 0 || window.SaveWindowStateFile() == 1);
  return 0;
}
