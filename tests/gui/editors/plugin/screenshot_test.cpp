/*
 * Covers saving a picture of the editor's window: how the product's name becomes a folder and file
 * name, how the files are numbered, and what happens when nothing can be saved. The fixture's
 * plug-in builds a small editor, and tests create and show its native window first when a picture
 * is expected.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "EditorTestSupport.h"
#include "gui/controls/base/YControlDialogService.h"
#include "gui/editors/plugin/WindowScreenShots.h"
#include "support/StringPrinting.h"

namespace {

TEST(ScreenShotNames, MakerNameGoesAnywhereAndNothingLeavesTheFolder) {
  // The maker's word is dropped in either letter case, but only as a whole word, so "VantorelX"
  // stays. Spaces, slashes, backslashes and colons become underscores, and a name that would be
  // empty or mean a folder itself becomes "_".
  const std::pair<const char*, const char*> names[] = {
      {"vantorel Vantorel X", "X"},
      {"Kelvory", "Kelvory"},
      {"EQ Vantorel Pro", "EQ_Pro"},
      {"VantorelX", "VantorelX"},
      {"../up", ".._up"},
      {"..", "_"},
      {".", "_"},
      {"", "_"},
      {"a/b\\c:d", "a_b_c_d"},
  };
  for (const auto& [context, filed] : names)
    EXPECT_EQ(Printable(ScreenShotName(YString::FromLatin1(context))), filed) << context;
}

class ScreenShots : public HeadlessEditorTest {
 protected:
  void SetUp() override {
    HeadlessEditorTest::SetUp();
    plugin = MakePlugin(true);
    // Runs while the editor is built. The initial size is applied last, after the background that
    // determines it.
    plugin->onBuild = [this](YPluginGUIEditor& made) {
      made.ApplyBuildZoom();
      backgrounds.Give(made, 120, 80);
      made.ApplyInitialSize();
    };
  }
  EditorPlugin* plugin = nullptr;
  ErrorBoxes boxes;
};

// Numbered from 00, the last number rewritten once all are taken; every picture opaque and of the
// window's size.
TEST_F(ScreenShots, NumberedPNGsInAFolderOfTheProductsName) {
  ASSERT_TRUE(plugin_calls::CreateEditor(*plugin));
  YPluginEditor& editor = *plugin->made;
  editor.CreateNativeWindow(true);
  editor.ShowWindow();
  const std::string folder = dataFolder.Native("shots");
  for (int i = 0; i < 3; ++i) SaveWindowScreenShot(editor, YString("Vantorel Kelvory"), dataFolder.Path("shots"));
  EXPECT_TRUE(boxes.shown.empty());
  for (const char* file : {"Kelvory00.png", "Kelvory01.png", "Kelvory02.png"})
    EXPECT_TRUE(std::filesystem::exists(folder + "/Kelvory/" + file)) << file;
  std::int32_t width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  ASSERT_TRUE(GoldenImages::ReadPNG(folder + "/Kelvory/Kelvory01.png", width, height, pixels));
  EXPECT_EQ(width, editor.GetWidth());
  EXPECT_EQ(height, editor.GetHeight());
  for (std::uint32_t pixel : pixels) ASSERT_EQ(pixel >> 24, 0xFFu);

  // Fills the numbers 03 to 99 with one-byte files, so no number is free. A size above one byte
  // then proves that 99 was replaced by a real picture.
  for (int i = 3; i < 100; ++i) dataFolder.Write("shots/Kelvory/Kelvory" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".png", "x");
  SaveWindowScreenShot(editor, YString("Kelvory"), dataFolder.Path("shots"));
  EXPECT_GT(std::filesystem::file_size(folder + "/Kelvory/Kelvory99.png"), 1u) << "the last one rewritten";
  EXPECT_FALSE(std::filesystem::exists(folder + "/Kelvory/Kelvory100.png"));
}

TEST_F(ScreenShots, AFolderThatCannotBeMadeOrAWindowNotShownGiveOneErrorBoxOnly) {
  ASSERT_TRUE(plugin_calls::CreateEditor(*plugin));
  YPluginEditor& editor = *plugin->made;
  // No native window exists yet. That is found before the folder is made, so "none" must not
  // appear on disk.
  SaveWindowScreenShot(editor, YString("Kelvory"), dataFolder.Path("none"));
  ASSERT_EQ(boxes.shown.size(), 1u) << "no window to read back";
  EXPECT_FALSE(std::filesystem::exists(dataFolder.Native("none")));

  editor.CreateNativeWindow(true);
  editor.ShowWindow();
  dataFolder.Write("blocked", "a file where the folder would go");
  SaveWindowScreenShot(editor, YString("Kelvory"), dataFolder.Path("blocked"));
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].rfind("Could not create path \"", 0), 0u) << boxes.shown[1];
  EXPECT_TRUE(std::filesystem::is_regular_file(dataFolder.Native("blocked")));
}

}  // namespace
