#pragma once

#include <memory>

#include "bench/NoTimers.h"
#include "foundation/threads/YTimerService.h"
#include "gui/controls/desktop/YDesktopControl.h"
#include "gui/editors/plugin/YProductGUIEditor.h"
#include "gui/windows/GPUSettings.h"
#include "gui/windows/YWindows.h"
#include "platform/windows/HeadlessWindowBackend.h"
#include "product/CustomPlugin.h"

// The headless window system the editor GUI module joins, drawing in software, and the product.
struct HeadlessProduct {
  HeadlessProduct() {
    SetTimerService(&timers);
    GetGPUSettings().enable = 0;
    YDesktopControl::InstallAsRootControlFactory();
    // The editor is opened again and again, and nothing reads the backend's log.
    auto backend = std::make_unique<platform::HeadlessWindowBackend>();
    backend->SetRecording(false);
    module.InitializeGUI(std::make_unique<YWindowSystem>(std::move(backend)));
    plugin = std::make_unique<CustomPlugin>(YPluginCreationInfo());
    plugin->AfterCreate();
  }
  ~HeadlessProduct() {
    plugin.reset();
    YWindowsModule::SetRootControlFactory(nullptr);
    SetTimerService(nullptr);
  }
  HeadlessProduct(const HeadlessProduct&) = delete;
  HeadlessProduct& operator=(const HeadlessProduct&) = delete;

  std::unique_ptr<YProductGUIEditor> OpenEditor() {
    return std::unique_ptr<YProductGUIEditor>(
        dynamic_cast<YProductGUIEditor*>(plugin->CreateEditorRoot(nullptr, YString("Kelvory"))));
  }

  NoTimers timers;
  YWindowsModule module;
  std::unique_ptr<CustomPlugin> plugin;
};
