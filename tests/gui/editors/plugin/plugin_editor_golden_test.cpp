#include <gtest/gtest.h>

#include <cstring>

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

class PluginEditorGolden : public HeadlessEditorTest {
 protected:
  // The scene's editor in a shown native window; null when the plug-in made none.
  SceneEditor* OpenScene() {
    const std::filesystem::path background = std::filesystem::path(dataFolder.Native()) / "scene.png";
    WriteSceneBackground(background);
    auto* plugin = new SceneCreatingPlugin(CreationInfoFor(fakeModule), background);
    plugins.emplace_back(plugin);
    if (!plugin_calls::CreateEditor(*plugin)) return nullptr;
    auto& editor = static_cast<SceneEditor&>(*plugin->made);
    editor.CreateNativeWindow(true);
    editor.ShowWindow();
    return &editor;
  }
};

// The picture the X11 editor stage compares the server's pixels with: the background stretched to
// the editor, the placed control over it.
TEST_F(PluginEditorGolden, SceneAtItsInitialSizeAndAtTwiceItsWidth) {
  SceneEditor* scene = OpenScene();
  ASSERT_NE(scene, nullptr);
  SceneEditor& editor = *scene;
  YBitmap shot;
  ASSERT_TRUE(system->TakeScreenshot(editor, shot));
  GoldenImages::ExpectMatchesGolden(shot, "plugin_editor_scene");
  EXPECT_GT(editor.paints, 0);

  editor.SetSize(400, 240);
  ASSERT_TRUE(system->TakeScreenshot(editor, shot));
  GoldenImages::ExpectMatchesGolden(shot, "plugin_editor_scene_wide");
  EXPECT_EQ(PlacedText(editor.pad), "40,40 120x80");
}

// The editor's window is not cleared where its background is copied over it, and is where the
// background at the editor's width ends above the bottom: a repaint over a surface holding an old
// picture gives the picture a repaint over a cleared one gives, at the scene's aspect and taller.
TEST_F(PluginEditorGolden, ARepaintLeavesNothingOfTheSurfacesOldPicture) {
  SceneEditor* scene = OpenScene();
  ASSERT_NE(scene, nullptr);
  SceneEditor& editor = *scene;
  for (const YSize size : {YSize{200, 120}, YSize{200, 160}}) {
    SCOPED_TRACE(::testing::Message() << size.width << " x " << size.height);
    editor.SetSize(size);
    editor.LayoutWindow();
    ASSERT_EQ(editor.GetSize(), size);
    YBitmap old(size);
    YBitmap cleared(size);
    cleared.Fill(0);
    for (YBitmap* surface : {&old, &cleared}) {
      editor.PaintWhole();
      editor.PerformPaintDispatch(*surface);
    }
    EXPECT_EQ(std::memcmp(old.GetPixels(), cleared.GetPixels(), std::size_t(size.width) * size.height * 4), 0);
    // Below the background the surface stays clear.
    EXPECT_EQ(cleared.GetPixel(0, size.height - 1), size.height > 120 ? 0u : 0xFF142814u);
  }
}

}  // namespace
