/*
 * Checks on a real X server that inverting a style from its configuration window reaches every
 * window drawn in that style. An opener window and the configuration window are shown, their
 * pixels are read, the invert button is clicked through XTest, and the pixels are read again after
 * a repaint. The style belongs to the picture helper, which is declared before the X11 module and
 * therefore outlives it.
 */
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "gui/controls/base/YButtonInfo.h"
#include "platform/x11/testing/X11TestInput.h"
#include "support/MessagePumping.h"
#include "tests/gui/controls/X11TestModule.h"
#include "tests/gui/controls/looks/StyleConfigurationPictures.h"

// The style configuration window as a real X11 window: what the server shows equals the headless
// golden, and an XTest click on "Invert" inverts every window of the style, the opener too.
namespace {

// Reads the window's current pixels from the server into the bitmap. A failed read is reported by
// EXPECT_TRUE but does not stop the calling test.
void ReadScreen(X11Module& x11, YControl& window, YBitmap& screen) {
  const YSize size = window.GetSize();
  // The bitmap must have the window's size before its pixels are handed out, because the read
  // fills width x height of them.
  screen.SetSize(size);
  EXPECT_TRUE(x11.backend->ReadWindowPixels(x11.system->GetWindowRecord(window)->window.id,
                                            YBitmapWriter(screen).Pixels(), size.width, size.height));
}

TEST(X11StyleConfiguration, ShowsTheGoldenAndAClickOnInvertInvertsEveryWindow) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
  platform::X11TestInput input;
  if (!input.IsAvailable()) GTEST_SKIP() << "no XTest";
  TemporaryFolder fonts;
  StartStyleFonts(fonts);
  const std::string library = ReadStyleFile(KELVORY_BUILT_IN_STYLE);
  ASSERT_FALSE(library.empty());
  TestStyle plain;
  {
    StyleConfigurationPictures pictures(library);
    X11Module x11(plain);
    ASSERT_TRUE(x11.connected);
    x11.desktop->SetDefaultStyle(pictures.style.get());
    YWindowSystem& system = *x11.system;
    auto opener = std::make_unique<YControl>(x11.desktop, YString("Opener"));
    opener->SetControlType(style::kLookWindow);
    KeepHandPlaced(opener.get());
    opener->SetSize({120, 60});
    opener->SetFlag(flags::kGrowToMinimal, false);
    // The last column and row count: 819 - 700 + 1 = 120 and 79 - 20 + 1 = 60, as set above.
    ASSERT_TRUE(opener->CreateNativeWindow({700, 20, 819, 79}, false));
    opener->LayoutWindow();
    opener->ShowWindow();
    // The pointer is borrowed: the window stays with the helper, which destroys it through its own
    // window member at the end.
    YTexturedStyleConfiguration* window = pictures.Open(*opener);
    ASSERT_TRUE(PumpMessagesUntil(system, [&] { return system.IsWindowVisible(*window) && system.IsWindowVisible(*opener); }));
    // The pointer stays off the windows, so nothing shows hovered.
    input.MovePointer(1270, 1010);
    PumpMessagesUntil(system, [] { return false; }, 400);
    YBitmap screen;
    ReadScreen(x11, *window, screen);
    ExpectScreenMatchesGolden(screen, "style_configuration_window", 0, "style_configuration_window_x11");
    // Taken before the click, as there is no golden for the opener; its two states are compared
    // with each other.
    YBitmap openerBefore;
    ReadScreen(x11, *opener, openerBefore);

    YButtonInfo* invert = FindButtonInfo(*window->GetColorsPanel(), YString("InvertColors"));
    ASSERT_NE(invert, nullptr);
    ASSERT_NE(invert->button, nullptr);
    const YRect placed = system.GetWindowRect(*window);
    const YPoint at = invert->button->GetWindowPosition();
    const YSize size = invert->button->GetSize();
    input.MovePointer(placed.left + at.x + size.width / 2, placed.top + at.y + size.height / 2);
    PumpMessagesUntil(system, [] { return false; }, 60);
    input.Click(1);
    // The button's action is posted: the GUI tick runs it.
    EXPECT_TRUE(PumpMessagesUntil(system, [&] { return pictures.style->GetInvertColors(); }));
    EXPECT_TRUE(window->GetInvertFlag());
    // The click left the pointer on the button, so it is moved away again to keep the hover look
    // out of the second picture.
    input.MovePointer(1270, 1010);
    PumpMessagesUntil(system, [] { return false; }, 200);
    window->RepaintNow();
    opener->RepaintNow();
    PumpMessagesUntil(system, [] { return false; }, 200);
    YBitmap inverted;
    ReadScreen(x11, *window, inverted);
    ExpectScreenMatchesGolden(inverted, "style_configuration_window_inverted", 0,
                              "style_configuration_window_inverted_x11");
    YBitmap openerAfter;
    ReadScreen(x11, *opener, openerAfter);
    // The point (60, 30) is the middle of the 120 x 60 opener, well away from its frame. A changed
    // colour there shows that the style's new setting reached a window that was not clicked.
    EXPECT_NE(openerBefore.GetPixel(60, 30), openerAfter.GetPixel(60, 30));
    EXPECT_EQ(x11.backend->GetErrorCount(), 0);
    // The configuration window goes before the window it was opened for, and both go before the
    // desktop drops the style.
    pictures.window.reset();
    opener.reset();
    x11.desktop->SetDefaultStyle(&plain);
  }
  StopStyleFonts();
  GetResourceStore().Clear();
}

}  // namespace
