#include <gtest/gtest.h>

#include "EditorGoldenScene.h"

namespace {

class SceneCreatingPlugin final : public EditorPlugin {
 public:
  SceneCreatingPlugin(const YPluginCreationInfo& info, std::filesystem::path background)
      : EditorPlugin(info), background(std::move(background)) {}
  YPluginEditorRoot* CreateEditorRoot(void*, const YString& name) override {
    auto* editor = BuildScene(new SceneEditor(nullptr, name, *this), background);
    made = editor;
    return editor;
  }
  std::filesystem::path background;
};

using PluginEditorGolden = HeadlessEditorTest;

// The picture the X11 editor stage compares the server's pixels with: the background stretched to
// the editor, the placed control over it.
TEST_F(PluginEditorGolden, SceneAtItsInitialSizeAndAtTwiceItsWidth) {
  const std::filesystem::path background = std::filesystem::path(dataFolder.Native()) / "scene.png";
  WriteSceneBackground(background);
  auto* plugin = new SceneCreatingPlugin(CreationInfoFor(fakeModule), background);
  plugins.emplace_back(plugin);
  ASSERT_TRUE(plugin_calls::CreateEditor(*plugin));
  auto& editor = static_cast<SceneEditor&>(*plugin->made);
  editor.CreateNativeWindow(true);
  editor.ShowWindow();
  YBitmap shot;
  ASSERT_TRUE(system->TakeScreenshot(editor, shot));
  GoldenImages::ExpectMatchesGolden(shot, "plugin_editor_scene");
  EXPECT_GT(editor.paints, 0);

  editor.SetSize(400, 240);
  ASSERT_TRUE(system->TakeScreenshot(editor, shot));
  GoldenImages::ExpectMatchesGolden(shot, "plugin_editor_scene_wide");
  EXPECT_EQ(PlacedText(editor.pad), "40,40 120x80");
}

}  // namespace
