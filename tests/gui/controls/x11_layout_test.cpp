#include <cstdlib>
#include <filesystem>
#include <functional>

#include "gui/drawing/opengl/OpenGLProcess.h"
#include "gui/windows/GPUSettings.h"
#include "platform/x11/X11WindowBackend.h"
#include "support/GoldenImages.h"
#include "support/MessagePumping.h"
#include "support/TemporaryFolder.h"
#include "tests/gui/controls/LayoutBasicTree.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// The golden layout's tree in a real X11 window of the Xvfb stage: what the window shows is saved
// under the build folder (x11-controls/) and compared with the golden, colour for colour (a window
// has no alpha). Skipped without a display.
namespace {

struct Shown {
  YBitmap screen;
  bool painted = false;
  bool read = false;
  bool withOpenGL = false;
  bool contextLeftCurrent = false;
  std::int32_t errors = 0;
};

// Shows the tree with the drawing mode of "GPU.xml" (0 software, 1 OpenGL) and reads the window's
// picture: from the X server in software, from the window's OpenGL frame otherwise.
Shown ShowLayoutTree(std::int32_t drawing, const std::string& name) {
  Shown shown;
  TemporaryFolder folder;
  YWindows::SetGPUSettingsPath(folder.Path("GPU.xml"));
  YDesktopControl::InstallAsRootControlFactory();
  auto module = std::make_unique<YWindowsModule>();
  std::string error;
  auto x11 = std::make_unique<platform::X11WindowBackend>(error);
  EXPECT_TRUE(x11->IsConnected()) << error;
  platform::X11WindowBackend* backend = x11.get();
  module->InitializeGUI(std::make_unique<YWindowSystem>(std::move(x11)));
  YWindowSystem* system = YWindows::Get()->GetWindowSystem();
  const std::int32_t before = GetGPUSettings().enable;
  GetGPUSettings().enable = drawing;
  layout_basic::RectangleStyle rectangles;
  YDesktopControl::Of(module.get())->SetDefaultStyle(&rectangles);
  {
    std::vector<std::string> log;
    LogControl window(YDesktopControl::Of(module.get()), "W", &log);
    layout_basic::Build(&window);
    const YSize size = layout_basic::kWindowSize;
    if (window.CreateNativeWindow({40, 30, 40 + size.width - 1, 30 + size.height - 1}, false)) {
      window.LayoutWindow();
      window.ShowNativeWindow();
      shown.painted = PumpMessagesUntil(*system, [&] { return rectangles.windowPaints > 0; }, 3000);
      // What the first expose painted reaches the server before it is read back.
      PumpMessagesUntil(*system, [] { return false; }, 100);
      shown.screen.SetSize(size);
      if (drawing == 0) {
        shown.read = backend->ReadWindowPixels(YWindowSystem::GetWindowRecord(window)->window.id,
                                               shown.screen.GetPixels(), size.width, size.height);
      } else {
        shown.withOpenGL = YWindowSystem::GetWindowRecord(window)->openGL != nullptr;
        shown.read = system->TakeScreenshot(window, shown.screen);
        platform::GLBinding* binding = OpenGLProcess().binding;
        shown.contextLeftCurrent = binding != nullptr && binding->GetCurrent().context != nullptr;
      }
      shown.screen.SetAlpha(255);
      const std::filesystem::path shots = std::filesystem::path(KELVORY_BINARY_DIR) / "x11-controls";
      std::filesystem::create_directories(shots);
      shown.screen.SavePNGFile(YString::FromLatin1((shots / (name + ".png")).c_str()));
    }
    shown.errors = backend->GetErrorCount();
    window.SetStyle(nullptr);
  }
  GetGPUSettings().enable = before;
  DrainGuiQueue();
  module.reset();
  YWindowsModule::SetRootControlFactory(nullptr);
  YWindows::SetGPUSettingsPath("");
  return shown;
}

// The largest difference of a colour channel from the golden, -1 when the sizes differ.
std::int32_t LargestDifference(const YBitmap& screen) {
  std::int32_t width = 0, height = 0;
  std::vector<std::uint32_t> golden;
  if (!GoldenImages::ReadPNG(GoldenImages::GoldenFolder() / "layout-basic.png", width, height, golden)) return -1;
  if (width != screen.GetWidth() || height != screen.GetHeight()) return -1;
  std::int32_t largest = 0;
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x)
      for (int shift = 0; shift < 24; shift += 8) {
        const std::int32_t a = std::int32_t(screen.GetPixel(x, y) >> shift & 0xFF);
        const std::int32_t b = std::int32_t(golden[std::size_t(y) * width + x] >> shift & 0xFF);
        largest = std::max(largest, std::abs(a - b));
      }
  return largest;
}

TEST(X11LayoutScreenshot, TheSoftwareWindowShowsTheGolden) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
  const Shown shown = ShowLayoutTree(0, "layout-basic");
  ASSERT_TRUE(shown.painted);
  ASSERT_TRUE(shown.read);
  EXPECT_EQ(LargestDifference(shown.screen), 0) << "see x11-controls/ in the build folder";
  EXPECT_EQ(shown.errors, 0);
}

TEST(X11LayoutScreenshot, TheOpenGLWindowShowsTheGoldenWithinOneStep) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
#if defined(__SANITIZE_ADDRESS__)
  // Mesa's driver loses a few blocks of its own when the display connection closes; what our
  // code allocates here is leak-checked by the software test and the OpenGL drawer's own.
  __lsan::ScopedDisabler mesaLosesBlocksOnClose;
#endif
  const Shown shown = ShowLayoutTree(1, "layout-basic-opengl");
  ASSERT_TRUE(shown.painted);
  if (!shown.withOpenGL) GTEST_SKIP() << "no OpenGL on this display";
  ASSERT_TRUE(shown.read);
  // The back bitmap goes through a texture: one step of rounding per channel at most.
  EXPECT_LE(LargestDifference(shown.screen), 1) << "see x11-controls/ in the build folder";
  EXPECT_FALSE(shown.contextLeftCurrent);
  EXPECT_EQ(shown.errors, 0);
}

}  // namespace
