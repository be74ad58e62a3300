#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/editors/plugin/ProductMainMenu.h"
#include "gui/editors/plugin/YProductGUIEditor.h"
#include "plugin/base/PluginBaseCalls.h"
#include "product/CustomPlugin.h"
#include "product/settings/ProductFixture.h"
#include "support/HeadlessGUITest.h"
#include "support/PluginFixtures.h"

// A control's text as UTF-8, for messages and comparisons.
inline std::string Text(const YString& text) { return reinterpret_cast<const char*>(text.ToCharBuffer(true).GetData()); }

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
class ProductEditor : public HeadlessEditorGUITest {
 protected:
  void TearDown() override {
    if (plugin) plugin->DestroyPluginWindow();
    plugin.reset();
    HeadlessEditorGUITest::TearDown();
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

  std::unique_ptr<EditorProduct> plugin;
};
