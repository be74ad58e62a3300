/*
 * Opens a real X11 window in a textured style, reads back what it shows and compares that with
 * stored golden pictures. The first test then drives the window with XTest pointer input and pumps
 * messages between moves, clicks and checks, because the server answers asynchronously. The second
 * draws through OpenGL and allows a small rounding difference, measured by the helper at the top.
 * Both tests skip without a display and tear down in a fixed order: window, desktop style, X11
 * module, style, fonts, resource store.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "gui/controls/looks/YCaptionButton.h"
#include "gui/controls/looks/YCaptionDecoration.h"
#include "gui/controls/looks/YCaptionPanel.h"
#include "gui/controls/looks/YStandardControlLooks.h"
#include "platform/x11/testing/X11TestInput.h"
#include "support/GoldenImages.h"
#include "support/MessagePumping.h"
#include "tests/gui/controls/X11TestModule.h"
#include "tests/gui/styles/StyleTestSupport.h"

// A real X11 window with a caption row in the Neon style: what the server shows equals the
// headless golden, a click on Maximize maximises it and a double click on the caption restores it.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// The largest difference of a colour channel from the golden outside the window's rounded corners
// (6 px, they show whatever lies behind the window), -1 when the sizes differ.
std::int32_t LargestDifference(const YBitmap& screen, const char* golden) {
  std::int32_t width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  if (!GoldenImages::ReadPNG(GoldenImages::GoldenFolder() / (std::string(golden) + ".png"), width, height, pixels))
    return -1;
  // The loops below index both pictures with the golden's width and height, so a size mismatch has
  // to end here, before a pixel is read.
  if (width != screen.GetWidth() || height != screen.GetHeight()) return -1;
  std::int32_t largest = 0;
  // In a 200 x 120 picture this leaves out four blocks of 6 x 6 pixels: x 0 to 5 or 194 to 199
  // combined with y 0 to 5 or 114 to 119. The straight edges between them are still compared.
  const auto inCorner = [&](std::int32_t x, std::int32_t y) {
    return (x < 6 || x >= width - 6) && (y < 6 || y >= height - 6);
  };
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) {
      if (inCorner(x, y)) continue;
      // Shifts 0, 8 and 16 cover the three low bytes; the top byte is not compared. The operands
      // are signed, so a screen pixel darker than the golden gives a negative difference and does
      // not wrap around.
      for (int shift = 0; shift < 24; shift += 8)
        largest = std::max(largest, std::abs(std::int32_t(screen.GetPixel(x, y) >> shift & 0xFF) -
                                             std::int32_t(pixels[std::size_t(y) * width + x] >> shift & 0xFF)));
    }
  return largest;
}

TEST(X11CaptionRow, ShowsTheGoldenAndItsButtonsAndDoubleClickDriveTheWindow) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
  platform::X11TestInput input;
  if (!input.IsAvailable()) GTEST_SKIP() << "no XTest";
  TemporaryFolder fonts;
  StartStyleFonts(fonts);
  YStandardControlLooks::InstallIfNone();
  const std::string library = ReadStyleFile(KELVORY_BUILT_IN_STYLE);
  ASSERT_FALSE(library.empty());
  StoreBuiltInStyle(library);
  std::unique_ptr<YTexturedStyle> neon = ReadStyle(library);
  TestStyle plain;
  {
    X11Module x11(plain);
    ASSERT_TRUE(x11.connected);
    x11.desktop->SetDefaultStyle(neon.get());
    YWindowSystem& system = *x11.system;
    auto window = std::make_unique<YControl>(x11.desktop, YString("Captioned"));
    window->SetControlType(style::kLookWindow);
    window->SetCaption("Kelvory", 2);
    KeepHandPlaced(window.get());
    window->SetSize({200, 120});
    window->SetFlag(flags::kGrowToMinimal, false);
    // The rectangle includes its last column and row: 259 - 60 + 1 = 200 and 179 - 60 + 1 = 120,
    // the size set above.
    ASSERT_TRUE(window->CreateNativeWindow({60, 60, 259, 179}, false));
    window->LayoutWindow();
    window->ShowWindow();
    ASSERT_TRUE(PumpMessagesUntil(system, [&] { return system.IsWindowVisible(*window); }));
    // The pointer stays off the window, so nothing shows hovered.
    input.MovePointer(600, 600);
    // The condition is never true, so this pumps for the whole time limit and lets late paints and
    // pointer events through before the pixels are read.
    PumpMessagesUntil(system, [] { return false; }, 200);
    YBitmap screen(YSize{200, 120});
    ASSERT_TRUE(x11.backend->ReadWindowPixels(system.GetWindowRecord(*window)->window.id,
                                              YBitmapWriter(screen).Pixels(), 200, 120));
    ExpectScreenMatchesGolden(screen, "neon_captioned_window", 0, "neon_captioned_window_x11");

    auto* decoration = static_cast<YCaptionDecoration*>(window->GetAttachment(YCaptionDecoration::kTag));
    ASSERT_NE(decoration, nullptr);
    const YCaptionButton* maximize = decoration->GetButton(YCaptionDecoration::kMaximize);
    ASSERT_NE(maximize, nullptr);
    // The button's position is relative to the window, while the pointer moves in screen
    // coordinates, so the window's place is added. With the window at x 60, a button at 150 that
    // is 20 wide would be hit at 60 + 150 + 10 = 220.
    const YRect placed = system.GetWindowRect(*window);
    const YPoint at = maximize->GetWindowPosition();
    input.MovePointer(placed.left + at.x + maximize->GetSize().width / 2, placed.top + at.y + maximize->GetSize().height / 2);
    PumpMessagesUntil(system, [] { return false; }, 60);
    input.Click(1);
    EXPECT_TRUE(PumpMessagesUntil(system, [&] { return window->IsWindowMaximized(); }));
    EXPECT_TRUE(decoration->GetButton(YCaptionDecoration::kMaximize)->IsOn());

    // A double click on the caption text restores it.
    PumpMessagesUntil(system, [] { return false; }, 600);
    // Maximising changed the window's rectangle, so it is read again; the one taken before the
    // click would give a wrong pointer position.
    const YRect maximized = system.GetWindowRect(*window);
    input.MovePointer(maximized.left + 30, maximized.top + 10);
    PumpMessagesUntil(system, [] { return false; }, 60);
    input.Click(1, 2);
    EXPECT_TRUE(PumpMessagesUntil(system, [&] { return !window->IsWindowMaximized(); }));
    EXPECT_EQ(x11.backend->GetErrorCount(), 0);
    // The window goes first, while its style and desktop still exist. The desktop then gets the
    // plain style, so it no longer refers to the neon one when that is deleted after the block.
    window.reset();
    x11.desktop->SetDefaultStyle(&plain);
  }
  neon.reset();
  StopStyleFonts();
  GetResourceStore().Clear();
}

TEST(X11CaptionRow, TheOpenGLDrawerShowsTheGoldenWithinOneStep) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
#if defined(__SANITIZE_ADDRESS__)
  // Mesa's driver loses a few blocks of its own when the display connection closes.
  __lsan::ScopedDisabler mesaLosesBlocksOnClose;
#endif
  TemporaryFolder fonts;
  StartStyleFonts(fonts);
  YStandardControlLooks::InstallIfNone();
  const std::string library = ReadStyleFile(KELVORY_BUILT_IN_STYLE);
  ASSERT_FALSE(library.empty());
  StoreBuiltInStyle(library);
  std::unique_ptr<YTexturedStyle> neon = ReadStyle(library);
  TestStyle plain;
  // Kept outside the block so that the result outlives the window and the skip can wait until the
  // cleanup is done.
  bool withOpenGL = false;
  {
    X11Module x11(plain);
    ASSERT_TRUE(x11.connected);
    GetGPUSettings().enable = 1;
    x11.desktop->SetDefaultStyle(neon.get());
    YWindowSystem& system = *x11.system;
    auto window = std::make_unique<YControl>(x11.desktop, YString("Captioned"));
    window->SetControlType(style::kLookWindow);
    window->SetCaption("Kelvory", 2);
    KeepHandPlaced(window.get());
    window->SetSize({200, 120});
    window->SetFlag(flags::kGrowToMinimal, false);
    ASSERT_TRUE(window->CreateNativeWindow({60, 60, 259, 179}, false));
    window->LayoutWindow();
    window->ShowWindow();
    ASSERT_TRUE(PumpMessagesUntil(system, [&] { return system.IsWindowVisible(*window); }));
    PumpMessagesUntil(system, [] { return false; }, 200);
    // Without an OpenGL object in the window's record there is nothing to compare, and the test
    // ends as skipped.
    withOpenGL = YWindowSystem::GetWindowRecord(*window)->openGL != nullptr;
    if (withOpenGL) {
      YBitmap shot;
      ASSERT_TRUE(system.TakeScreenshot(*window, shot));
      shot.SetAlpha(255);
      const std::filesystem::path shots = std::filesystem::path(KELVORY_BINARY_DIR) / "x11-screenshots";
      std::filesystem::create_directories(shots);
      shot.SavePNGFile(YString::FromLatin1((shots / "neon_captioned_window_opengl.png").c_str()));
      // The back bitmap goes through a texture: one step of rounding per channel at most.
      EXPECT_LE(LargestDifference(shot, "neon_captioned_window"), 1);
    }
    window.reset();
    x11.desktop->SetDefaultStyle(&plain);
  }
  neon.reset();
  StopStyleFonts();
  GetResourceStore().Clear();
  // GTEST_SKIP returns from the test, so it stands after the cleanup, which has to run in both
  // cases.
  if (!withOpenGL) GTEST_SKIP() << "no OpenGL on this display";
}

}  // namespace
