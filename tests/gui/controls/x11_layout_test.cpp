#include <cstdlib>

#include "X11TestModule.h"
#include "gui/drawing/opengl/OpenGLProcess.h"
#include "tests/gui/controls/LayoutBasicTree.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// The golden layout's tree in a real X11 window of the Xvfb stage: what the window shows is saved
// under the build folder (x11-screenshots/) and compared with the golden, colour for colour (a
// window has no alpha). Skipped without a display.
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
Shown ShowLayoutTree(std::int32_t drawing) {
  Shown shown;
  layout_basic::RectangleStyle rectangles;
  X11Module x11(rectangles);
  EXPECT_TRUE(x11.connected);
  GetGPUSettings().enable = drawing;
  YWindowSystem* system = x11.system;
  platform::X11WindowBackend* backend = x11.backend;
  {
    std::vector<std::string> log;
    LogControl window(x11.desktop, "W", &log);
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
                                               YBitmapWriter(shown.screen).Pixels(), size.width, size.height);
      } else {
        shown.withOpenGL = YWindowSystem::GetWindowRecord(window)->openGL != nullptr;
        shown.read = system->TakeScreenshot(window, shown.screen);
        platform::GLBinding* binding = OpenGLProcess().binding;
        shown.contextLeftCurrent = binding != nullptr && binding->GetCurrent().context != nullptr;
      }
    }
    shown.errors = backend->GetErrorCount();
    window.SetStyle(nullptr);
  }
  return shown;
}

TEST(X11LayoutScreenshot, TheSoftwareWindowShowsTheGolden) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
  Shown shown = ShowLayoutTree(0);
  ASSERT_TRUE(shown.painted);
  ASSERT_TRUE(shown.read);
  ExpectScreenMatchesGolden(shown.screen, "layout-basic");
  EXPECT_EQ(shown.errors, 0);
}

TEST(X11LayoutScreenshot, TheOpenGLWindowShowsTheGoldenWithinOneStep) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
#if defined(__SANITIZE_ADDRESS__)
  // Mesa's driver loses a few blocks of its own when the display connection closes; what our
  // code allocates here is leak-checked by the software test and the OpenGL drawer's own.
  __lsan::ScopedDisabler mesaLosesBlocksOnClose;
#endif
  Shown shown = ShowLayoutTree(1);
  ASSERT_TRUE(shown.painted);
  if (!shown.withOpenGL) GTEST_SKIP() << "no OpenGL on this display";
  ASSERT_TRUE(shown.read);
  // The back bitmap goes through a texture: one step of rounding per channel at most.
  ExpectScreenMatchesGolden(shown.screen, "layout-basic", 1, "layout-basic-opengl");
  EXPECT_FALSE(shown.contextLeftCurrent);
  EXPECT_EQ(shown.errors, 0);
}

}  // namespace
