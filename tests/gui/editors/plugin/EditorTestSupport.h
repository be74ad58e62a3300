#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/events/YEventQueue.h"
#include "gui/controls/base/YControlDialogService.h"
#include "gui/drawing/files/YImageRepository.h"
#include "gui/editors/plugin/YPluginGUIEditor.h"
#include "gui/windows/YWindowSystem.h"
#include "gui/windows/YWindows.h"
#include "platform/windows/HeadlessWindowBackend.h"
#include "plugin/base/PluginBaseCalls.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"
#include "support/FakeModule.h"
#include "support/GoldenImages.h"
#include "support/HeadlessGUITest.h"
#include "support/PluginFixtures.h"
#include "support/QuietInterface.h"
#include "support/StringPrinting.h"
#include "support/StubStyle.h"
#include "support/TemporaryFolder.h"

inline std::string SizeText(YSize size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }
// Where a control was placed, as "x,y widthxheight".
inline std::string PlacedText(const YControl* control) {
  return std::to_string(control->GetPosition().x) + "," + std::to_string(control->GetPosition().y) + " " +
         SizeText(control->GetSize());
}

// A plug-in whose editor is a plug-in editor root (a plain one, or the product's kind); it counts
// its update steps, set-ups and latency reports.
// A style read from a definition that holds the user's "Resize" and the fonts it needs.
class ResizedStyle final : public StubStyle {
 public:
  explicit ResizedStyle(double resize) {
    auto library = std::make_unique<YResourceLibrary>();
    YVariant value;
    value.SetDouble(resize);
    library->GetDefinition().SetAttribute("Resize", value);
    YXMLItem* fonts = library->GetDefinition().AddSubItem(YString("fonts"));
    for (const char* font : {"normal", "bold", "italic", "small", "large1", "large2", "large3"})
      fonts->AddSubItem(YString::FromLatin1(font));
    SetResources(std::move(library));
    YStyle::ReadDefinition(nullptr);
  }
};

class EditorPlugin : public RecordingPlugin {
 public:
  using RecordingPlugin::RecordingPlugin;

  bool PrepareEditor() override { return true; }
  bool OffersEditor() const override { return true; }
  YPluginEditorRoot* CreateEditorRoot(void*, const YString& name) override {
    if (!productEditor) return made = new YPluginEditor(nullptr, name, *this);
    auto* editor = new YPluginGUIEditor(nullptr, name, *this);
    made = editor;
    if (onBuild) onBuild(*editor);
    return editor;
  }
  void ProcessUpdate() override {
    ++updates;
    YAudioPlugin::ProcessUpdate();
  }
  void Setup() override {
    ++setUps;
    RecordingPlugin::Setup();
  }
  void OnLatencyChanged() override {
    ++latencyReports;
    RecordingPlugin::OnLatencyChanged();
  }

  bool productEditor = false;
  std::function<void(YPluginGUIEditor&)> onBuild;
  YPluginEditor* made = nullptr;
  std::int32_t updates = 0;
  std::int32_t setUps = 0;
  std::int32_t latencyReports = 0;
};

// An interface that records the sizes the editor reports and the bypass it is sent.
class SizeRecordingInterface final : public QuietInterface {
 public:
  void SendBypassAutomation(bool bypassed) override { bypasses.push_back(bypassed); }
  std::vector<bool> bypasses;
  bool ChangeEditorSize(std::int32_t width, std::int32_t height) override {
    sizes.push_back({width, height});
    return true;
  }
  std::vector<std::pair<std::int32_t, std::int32_t>> sizes;
};

// The error boxes the editor shows, as text.
class ErrorBoxes final : public YControlDialogService {
 public:
  ErrorBoxes() { SetControlDialogService(this); }
  ~ErrorBoxes() { SetControlDialogService(nullptr); }
  void ShowErrorBox(YControl*, const YString& text) override { shown.push_back(Printable(text)); }
  std::int32_t AskQuestion(YControl*, const YCaptionRef&) override { return 1; }
  std::vector<std::string> shown;
};

// Background images of one colour, written once per size as PNG files of the test's own.
class BackgroundFiles {
 public:
  YImageRepository::Image* Make(std::int32_t width, std::int32_t height, std::uint32_t color = 0xFF204060) {
    const std::string name = std::to_string(width) + "x" + std::to_string(height) + "_" + std::to_string(color) + ".png";
    const std::filesystem::path path = std::filesystem::path(folder.Native()) / name;
    if (!std::filesystem::exists(path)) {
      std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height), color);
      EXPECT_TRUE(GoldenImages::WritePNG(path, width, height, pixels.data()));
    }
    auto* image = new YImageRepository::Image;
    image->LoadFromFile(YString::FromLatin1(path.c_str()), YImageAdjustment(), false);
    return image;
  }
  // The editor's background becomes one image of the size.
  void Give(YPluginGUIEditor& editor, std::int32_t width, std::int32_t height, std::uint32_t color = 0xFF204060) {
    editor.GetBackground().InsertImage(0, Make(width, height, color), true);
  }

 private:
  TemporaryFolder folder;
};

// The GUI over the headless window system, with plug-ins whose editors it closes before the GUI
// goes.
class HeadlessEditorTest : public HeadlessEditorGUITest {
 protected:
  void TearDown() override {
    for (auto& plugin : plugins) plugin->DestroyPluginWindow();
    plugins.clear();
    GlobalEventQueue().ExecuteAll();
    HeadlessEditorGUITest::TearDown();
  }
  // A right press and release at a point of the control's window, with the modifier keys given,
  // delivered and their posted events run.
  void RightClick(const YControl& control, std::int32_t x, std::int32_t y, std::uint8_t modifiers = 0) {
    const auto* record = YWindowSystem::GetWindowRecord(control);
    ASSERT_NE(record, nullptr);
    for (platform::NativeEvent::Kind kind : {platform::NativeEvent::kButtonDown, platform::NativeEvent::kButtonUp}) {
      platform::NativeEvent event;
      event.kind = kind;
      event.window = record->window.id;
      event.x = x;
      event.y = y;
      event.button = 1;
      event.modifiers = modifiers;
      backend->PostEvent(event);
    }
    system->ProcessPendingMessages();
    GlobalEventQueue().ExecuteAll();
  }
  EditorPlugin* MakePlugin(bool productEditor) {
    auto* plugin = new EditorPlugin(CreationInfoFor(fakeModule));
    plugin->productEditor = productEditor;
    plugins.emplace_back(plugin);
    return plugin;
  }

  ManualTimers timers;
  DialogSink dialogs;
  FakeModule fakeModule;
  BackgroundFiles backgrounds;
  std::vector<std::unique_ptr<EditorPlugin>> plugins;
};
