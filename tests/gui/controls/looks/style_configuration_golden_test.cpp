/*
 * Takes pictures of the style configuration window and of the window that opened it, before and
 * after the colours are inverted. The configuration window is compared with stored golden images,
 * while the opener just has to change at one pixel. StyleConfigurationPictures owns the style and
 * the window, so both must be let go before the fonts stop.
 */
#include <gtest/gtest.h>

#include "support/GoldenImages.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tests/gui/controls/looks/StyleConfigurationPictures.h"

// The style configuration window in the Neon style with three styles to choose from, and the same
// window after "Invert": every window of the style follows, the opener too.
namespace {

class StyleConfigurationGolden : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    StartStyleFonts(fontFolder);
  }
  void TearDown() override {
    pictures.reset();
    ControlTest::TearDown();
    StopStyleFonts();
    GetResourceStore().Clear();
  }

  TemporaryFolder fontFolder;
  std::unique_ptr<StyleConfigurationPictures> pictures;
};

TEST_F(StyleConfigurationGolden, TheWindowAndTheWindowInverted) {
  const std::string library = ReadStyleFile(KELVORY_BUILT_IN_STYLE);
  ASSERT_FALSE(library.empty());
  pictures = std::make_unique<StyleConfigurationPictures>(library);
  desktop->SetDefaultStyle(pictures->style.get());
  LogControl* opener = MakeWindow({120, 60});
  YTexturedStyleConfiguration* window = pictures->Open(*opener);
  YBitmap shot;
  ASSERT_TRUE(system->TakeScreenshot(*window, shot));
  GoldenImages::ExpectMatchesGolden(shot, "style_configuration_window");
  YBitmap openerBefore;
  ASSERT_TRUE(system->TakeScreenshot(*opener, openerBefore));

  pictures->Invert();
  EXPECT_TRUE(pictures->style->GetInvertColors());
  // Inverting changes the style; the window is laid out again before its second picture is taken.
  window->LayoutWindow();
  ASSERT_TRUE(system->TakeScreenshot(*window, shot));
  GoldenImages::ExpectMatchesGolden(shot, "style_configuration_window_inverted");
  YBitmap openerAfter;
  opener->RepaintNow();
  ASSERT_TRUE(system->TakeScreenshot(*opener, openerAfter));
  // The pixel is the middle of the 120 x 60 opener, which shows its background.
  EXPECT_NE(openerBefore.GetPixel(60, 30), openerAfter.GetPixel(60, 30));
  // The window goes before the desktop leaves the style that it was painted with.
  pictures->window.reset();
  desktop->SetDefaultStyle(&style);
}

}  // namespace
