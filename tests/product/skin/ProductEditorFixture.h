#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "gui/controls/desktop/YDesktopControl.h"
#include "gui/editors/plugin/ProductMainMenu.h"
#include "gui/editors/plugin/YProductGUIEditor.h"
#include "gui/windows/GPUSettings.h"
#include "gui/windows/YWindowSystem.h"
#include "gui/windows/YWindows.h"
#include "platform/windows/HeadlessWindowBackend.h"
#include "plugin/base/PluginBaseCalls.h"
#include "product/CustomPlugin.h"
#include "product/settings/ProductFixture.h"
#include "storage/files/YFile.h"
#include "support/PluginFixtures.h"
#include "support/TemporaryFolder.h"

// The product, keeping the editor root it makes.
class EditorProduct final : public CustomPlugin {
 public:
  EditorProduct() : CustomPlugin(ProductInfo()) { AfterCreate(); }
  void ResetPlayState() override {
    ++resets;
    CustomPlugin::ResetPlayState();
  }
  int resets = 0;
  YPluginEditorRoot* CreateEditorRoot(void* parentWindow, const YString& title) override {
    made = CustomPlugin::CreateEditorRoot(parentWindow, title);
    return made;
  }
  YPluginEditorRoot* made = nullptr;
};

// The real product's editor over the headless window system.
class ProductEditor : public ::testing::Test {
 protected:
  ProductEditor() : dataHome("XDG_DATA_HOME", dataFolder.Native()) { YFile::ForgetSystemPaths(); }
  ~ProductEditor() override { YFile::ForgetSystemPaths(); }
  void SetUp() override {
    saved = GetGPUSettings();
    GetGPUSettings().enable = 0;
    YWindows::SetGPUSettingsPath(dataFolder.Path("GPU.xml"));
    YDesktopControl::InstallAsRootControlFactory();
    module = std::make_unique<YWindowsModule>();
    module->InitializeGUI(std::make_unique<YWindowSystem>(std::make_unique<platform::HeadlessWindowBackend>()));
  }
  void TearDown() override {
    if (plugin) plugin->DestroyPluginWindow();
    plugin.reset();
    module.reset();
    YWindowsModule::SetRootControlFactory(nullptr);
    GetGPUSettings() = saved;
    YWindows::SetGPUSettingsPath("");
  }
  // A new product with its editor open; null when it has none.
  YProductGUIEditor* Open() {
    plugin = std::make_unique<EditorProduct>();
    if (!plugin_calls::CreateEditor(*plugin)) return nullptr;
    return dynamic_cast<YProductGUIEditor*>(plugin->made);
  }
  // The same, shown in its native window at the menu's "100%".
  YProductGUIEditor* OpenShownAtOneHundredPercent() {
    YProductGUIEditor* editor = Open();
    if (editor == nullptr) return nullptr;
    editor->CreateNativeWindow(true);
    editor->ShowWindow();
    ProductMainMenu(*editor).RunCommand(ProductMainMenu::kZoom100);
    return editor;
  }

  TemporaryFolder dataFolder;
  ScopedEnvironment dataHome;
  YGPUSettings saved;
  std::unique_ptr<YWindowsModule> module;
  std::unique_ptr<EditorProduct> plugin;
};
