/*
 * Opens the presets window on a small preset file with a search entered, and compares a screenshot
 * of it with a stored picture. The data folder, fonts, caption maker and default style are set up
 * before the window exists and undone after it has closed. The test skips without a display, and
 * also when the window turns out not to be drawn through OpenGL.
 */
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ManagerFixture.h"
#include "gui/controls/lists/YListBox.h"
#include "gui/controls/richtext/YRichTextCaptionPainter.h"
#include "gui/controls/standard/YEdit.h"
#include "presets/window/YPresetsWindow.h"
#include "tests/gui/controls/X11TestModule.h"
#include "tests/gui/controls/looks/StyleConfigurationPictures.h"

#include <sanitizer/lsan_interface.h>

// The presets window of the software golden, painted through the OpenGL drawer on the X server:
// the back bitmap goes through a texture, so each channel may differ from the golden by one step.
namespace {

TEST(X11PresetsWindowOpenGL, ShowsTheSoftwareGoldenWithinOneStep) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
#if defined(__SANITIZE_ADDRESS__)
  // Mesa's driver loses a few blocks of its own when the display connection closes.
  __lsan::ScopedDisabler mesaLosesBlocksOnClose;
#endif
  TemporaryFolder data;
  const ScopedEnvironment dataHome("XDG_DATA_HOME", data.Native());
  // Forgets paths found before the variable changed, so that the manager's data folder is the
  // temporary one.
  YFile::ForgetSystemPaths();
  data.MakeFolder("Tessvane");
  // The file name matches the kind "ytest" given to the manager below. The nested folders and the
  // favourite give the list more than plain rows to show.
  data.Write("Tessvane/ytest.presets",
             "<ytestpresets><preset name=\"Warm pad\" value=\"0\"/>"
             "<Directory Name=\"Drums\"><preset name=\"Deep kick\" info=\"drum kick\" Favourite=\"1\" value=\"1\"/>"
             "<preset name=\"Tight snare\" value=\"2\"/><Directory Name=\"Loops\"><preset name=\"Break\" value=\"3\"/>"
             "</Directory></Directory><Directory Name=\"Bass\"><preset name=\"Sub\" value=\"4\"/></Directory>"
             "</ytestpresets>");
  TemporaryFolder fonts;
  StartStyleFonts(fonts);
  YRichTextCaptionMaker::Install();
  const std::string library = ReadStyleFile(KELVORY_BUILT_IN_STYLE);
  ASSERT_FALSE(library.empty());
  // Declared outside the block, because the skip at the end returns from the test and must come
  // after the clean-up.
  bool withOpenGL = false;
  {
    auto pictures = std::make_unique<StyleConfigurationPictures>(library);
    TestStyle plain;
    X11Module x11(plain);
    ASSERT_TRUE(x11.connected);
    // Set before the opener and the presets window are created, so that both windows come up with
    // the setting on.
    GetGPUSettings().enable = 1;
    x11.desktop->SetDefaultStyle(pictures->style.get());
    auto opener = std::make_unique<YControl>(x11.desktop, YString("Opener"));
    KeepHandPlaced(opener.get());
    opener->SetSize({120, 60});
    ASSERT_TRUE(opener->CreateNativeWindow({20, 20, 139, 79}, false));
    ValueOwner owner;
    YPresetManager manager;
    manager.SetKind(&owner, YString("ytest"), nullptr, YString());
    {
      YPresetsWindow presets(manager, opener.get());
      presets.GetSearch()->SetText(YString("kick|snare"));
      presets.Actualise();
      presets.GetList().SetSelectedRow(0, false);
      presets.Actualise();
      presets.LayoutWindow();
      presets.ShowWindow();
      YWindowSystem& system = *x11.system;
      ASSERT_TRUE(PumpMessagesUntil(system, [&] { return system.IsWindowVisible(presets); }));
      // The condition is never true, so this pumps messages for the whole time limit and lets
      // outstanding paints finish before the screenshot.
      PumpMessagesUntil(system, [] { return false; }, 200);
      withOpenGL = YWindowSystem::GetWindowRecord(presets)->openGL != nullptr;
      if (withOpenGL) {
        YBitmap shot;
        ASSERT_TRUE(system.TakeScreenshot(presets, shot));
        ExpectScreenMatchesGolden(shot, "presets_window_search", 1, "presets_window_search_opengl");
      }
    }
    opener.reset();
    // The desktop was given a bare pointer to the style inside pictures. It gets another style
    // before pictures is destroyed, and plain outlives the desktop because it is declared before
    // x11.
    x11.desktop->SetDefaultStyle(&plain);
    pictures.reset();
  }
  YRichTextCaptionMaker::Remove();
  StopStyleFonts();
  GetResourceStore().Clear();
  YFile::ForgetSystemPaths();
  if (!withOpenGL) GTEST_SKIP() << "no OpenGL on this display";
}

}  // namespace
