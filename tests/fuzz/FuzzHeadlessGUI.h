#pragma once

// The GUI of the fuzz targets that build windows: a GUI module over the headless window system
// with a 1920 x 1080 work area, and its desktop control painting with the given style.
#include <memory>

#include "gui/controls/desktop/YDesktopControl.h"
#include "gui/windows/YWindowSystem.h"
#include "gui/windows/YWindows.h"
#include "platform/windows/HeadlessWindowBackend.h"

inline YDesktopControl* StartHeadlessGUI(std::unique_ptr<YWindowsModule>& module, YStyle* style) {
  YDesktopControl::InstallAsRootControlFactory();
  module = std::make_unique<YWindowsModule>();
  auto backend = std::make_unique<platform::HeadlessWindowBackend>();
  backend->SetWorkArea({0, 0, 1920, 1080});
  module->InitializeGUI(std::make_unique<YWindowSystem>(std::move(backend)));
  YDesktopControl* desktop = YDesktopControl::Of(module.get());
  desktop->SetDefaultStyle(style);
  return desktop;
}

// The headless GUI of a fuzz target, started once, painting with the style.
template <class Style>
struct HeadlessGUIFixture {
  HeadlessGUIFixture() { desktop = StartHeadlessGUI(module, &style); }

  Style style;
  std::unique_ptr<YWindowsModule> module;
  YDesktopControl* desktop = nullptr;
};
