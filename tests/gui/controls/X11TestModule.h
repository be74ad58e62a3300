#pragma once

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "gui/windows/GPUSettings.h"
#include "platform/x11/X11WindowBackend.h"
#include "platform/x11/testing/X11TestInput.h"
#include "support/MessagePumping.h"
#include "support/GoldenImages.h"
#include "support/TemporaryFolder.h"

// The GUI module over the X11 back end of the display, with a default style. Windows paint with
// the software drawer, whose pictures the goldens hold (and an OpenGL driver would stay loaded
// past the test).
struct X11Module {
  // Hands the X11 back end to the window system, or a back end that wraps it.
  using Wrap = std::function<std::unique_ptr<platform::NativeWindowBackend>(std::unique_ptr<platform::X11WindowBackend>)>;
  explicit X11Module(YStyle& style, const Wrap& wrap = {}) {
    YWindows::SetGPUSettingsPath(folder.Path("GPU.xml"));
    GetGPUSettings().enable = 0;
    YDesktopControl::InstallAsRootControlFactory();
    module = std::make_unique<YWindowsModule>();
    std::string error;
    auto x11 = std::make_unique<platform::X11WindowBackend>(error);
    connected = x11->IsConnected();
    EXPECT_TRUE(connected) << error;
    backend = x11.get();
    module->InitializeGUI(std::make_unique<YWindowSystem>(wrap ? wrap(std::move(x11)) : std::move(x11)));
    system = YWindows::Get()->GetWindowSystem();
    desktop = YDesktopControl::Of(module.get());
    desktop->SetDefaultStyle(&style);
  }
  ~X11Module() {
    DrainGuiQueue();
    module.reset();
    YWindowsModule::SetRootControlFactory(nullptr);
    GetGPUSettings().enable = previousDrawing;
    YWindows::SetGPUSettingsPath("");
  }
  std::int32_t previousDrawing = GetGPUSettings().enable;
  TemporaryFolder folder;
  std::unique_ptr<YWindowsModule> module;
  platform::X11WindowBackend* backend = nullptr;
  YWindowSystem* system = nullptr;
  YDesktopControl* desktop = nullptr;
  bool connected = false;
};

// The start every X11 suite shares: skipped without a display or without XTest, then the module
// over the X11 back end with the suite's style, which the fixture owns so that it outlives every
// window. A suite is an alias: using X11Knobs = X11StyledTest<KnobStyle>.
template <class Style>
class X11StyledTest : public ::testing::Test {
 protected:
  template <class... Arguments>
  explicit X11StyledTest(Arguments&&... arguments) : style(std::forward<Arguments>(arguments)...) {}
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
    if (!input.IsAvailable()) GTEST_SKIP() << "no XTest";
    x11 = std::make_unique<X11Module>(style, [this](std::unique_ptr<platform::X11WindowBackend> made) {
      return WrapBackend(std::move(made));
    });
    ASSERT_TRUE(x11->connected);
    system = x11->system;
    backend = x11->backend;
    desktop = x11->desktop;
  }
  void TearDown() override {
    if (backend != nullptr) {
      EXPECT_EQ(backend->GetErrorCount(), 0);
    }
    x11.reset();
  }
  // A suite that watches the window system's calls puts its back end around the X11 one here.
  virtual std::unique_ptr<platform::NativeWindowBackend> WrapBackend(std::unique_ptr<platform::X11WindowBackend> made) {
    return made;
  }
  // Runs the loop for that long.
  void Settle(int milliseconds) { PumpMessagesUntil(*system, [] { return false; }, milliseconds); }
  // Until the window is on the screen, and 200 ms more for its first paint to reach the server.
  bool ShowsUp(YControl& window) {
    if (!PumpMessagesUntil(*system, [&] { return system->IsWindowVisible(window); })) return false;
    Settle(200);
    return true;
  }

  Style style;
  platform::X11TestInput input;
  std::unique_ptr<X11Module> x11;
  YWindowSystem* system = nullptr;
  platform::X11WindowBackend* backend = nullptr;
  YDesktopControl* desktop = nullptr;
};

// What the X server shows equals tests/golden/<name>.png in colour (alpha left out), each channel
// within the tolerance; the picture is left in the build folder's x11-screenshots (as <shot>.png
// when a shot name is given) for a look.
inline void ExpectScreenMatchesGolden(YBitmap& screen, const std::string& name, std::int32_t tolerance = 0,
                                      const std::string& shot = std::string()) {
  screen.SetAlpha(255);
  const std::filesystem::path shots = std::filesystem::path(KELVORY_BINARY_DIR) / "x11-screenshots";
  std::filesystem::create_directories(shots);
  screen.SavePNGFile(YString::FromLatin1((shots / ((shot.empty() ? name : shot) + ".png")).c_str()));
  std::int32_t width = 0, height = 0;
  std::vector<std::uint32_t> golden;
  ASSERT_TRUE(GoldenImages::ReadPNG(GoldenImages::GoldenFolder() / (name + ".png"), width, height, golden));
  ASSERT_EQ(width, screen.GetWidth());
  ASSERT_EQ(height, screen.GetHeight());
  std::int64_t differing = 0;
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) {
      const std::uint32_t a = screen.GetPixel(x, y), b = golden[std::size_t(y) * width + x];
      for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(std::int32_t(a >> shift & 0xFF) - std::int32_t(b >> shift & 0xFF)) > tolerance) {
          ++differing;
          break;
        }
    }
  EXPECT_EQ(differing, 0) << "the window's picture is in " << shots;
}
