#include <cstdlib>
#include <filesystem>

#include "platform/x11/X11WindowBackend.h"
#include "support/GoldenImages.h"
#include "support/MessagePumping.h"
#include "support/TemporaryFolder.h"
#include "gui/windows/GPUSettings.h"
#include "tests/gui/controls/LayoutBasicTree.h"

// The golden layout's tree in a real X11 window of the Xvfb stage, drawn by the software drawer:
// what the X server shows is saved under the build folder (x11-controls/) and equals the golden,
// colour for colour (a window has no alpha). Skipped without a display.
namespace {

TEST(X11LayoutScreenshot, TheLayoutGoldensTreeShowsInAWindowAsTheGolden) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
  TemporaryFolder folder;
  YWindows::SetGPUSettingsPath(folder.Path("GPU.xml"));
  YDesktopControl::InstallAsRootControlFactory();
  auto module = std::make_unique<YWindowsModule>();
  std::string error;
  auto x11 = std::make_unique<platform::X11WindowBackend>(error);
  ASSERT_TRUE(x11->IsConnected()) << error;
  platform::X11WindowBackend* backend = x11.get();
  module->InitializeGUI(std::make_unique<YWindowSystem>(std::move(x11)));
  YWindowSystem* system = YWindows::Get()->GetWindowSystem();
  const std::int32_t drawing = GetGPUSettings().enable;
  GetGPUSettings().enable = 0;
  layout_basic::RectangleStyle rectangles;
  YDesktopControl::Of(module.get())->SetDefaultStyle(&rectangles);

  {
    std::vector<std::string> log;
    LogControl window(YDesktopControl::Of(module.get()), "W", &log);
    layout_basic::Build(&window);
    const YSize size = layout_basic::kWindowSize;
    ASSERT_TRUE(window.CreateNativeWindow({40, 30, 40 + size.width - 1, 30 + size.height - 1}, false));
    window.LayoutWindow();
    window.ShowNativeWindow();
    ASSERT_TRUE(PumpMessagesUntil(*system, [&] { return rectangles.windowPaints > 0; }, 3000));
    // What the first expose painted reaches the server before it is read back.
    PumpMessagesUntil(*system, [] { return false; }, 100);
    YBitmap screen(size);
    ASSERT_TRUE(backend->ReadWindowPixels(YWindowSystem::GetWindowRecord(window)->window.id, screen.GetPixels(),
                                          size.width, size.height));
    screen.SetAlpha(255);
    const std::filesystem::path shots = std::filesystem::path(KELVORY_BINARY_DIR) / "x11-controls";
    std::filesystem::create_directories(shots);
    screen.SavePNGFile(YString::FromLatin1((shots / "layout-basic.png").c_str()));

    std::int32_t width = 0, height = 0;
    std::vector<std::uint32_t> golden;
    ASSERT_TRUE(GoldenImages::ReadPNG(GoldenImages::GoldenFolder() / "layout-basic.png", width, height, golden));
    ASSERT_EQ((YSize{width, height}), size);
    std::int64_t differing = 0;
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x)
        differing += (screen.GetPixel(x, y) & 0x00FFFFFF) != (golden[std::size_t(y) * width + x] & 0x00FFFFFF);
    EXPECT_EQ(differing, 0) << "pixels differ; the window's picture is in " << shots;
    EXPECT_EQ(backend->GetErrorCount(), 0);
    window.SetStyle(nullptr);
  }
  GetGPUSettings().enable = drawing;
  DrainGuiQueue();
  module.reset();
  YWindowsModule::SetRootControlFactory(nullptr);
  YWindows::SetGPUSettingsPath("");
}

}  // namespace
