#pragma once

#include <memory>

#include "gui/controls/base/YControl.h"
#include "gui/controls/desktop/YDesktopControl.h"
#include "gui/windows/YWindows.h"
#include "platform/windows/HeadlessWindowBackend.h"

// A GUI module over the headless window system, without a style, and one window "W" on its
// desktop. The window's children go before the desktop's control factory, which goes before the
// window and the module.
struct HeadlessWindow {
  HeadlessWindow() : window(Desktop(module), YString("W")) {}
  ~HeadlessWindow() {
    window.DeleteChildren(0);
    YWindowsModule::SetRootControlFactory(nullptr);
  }
  HeadlessWindow(const HeadlessWindow&) = delete;
  HeadlessWindow& operator=(const HeadlessWindow&) = delete;

  YWindowsModule module;
  YControl window;

 private:
  static YDesktopControl* Desktop(YWindowsModule& module) {
    YDesktopControl::InstallAsRootControlFactory();
    module.InitializeGUI(std::make_unique<YWindowSystem>(std::make_unique<platform::HeadlessWindowBackend>()));
    return YDesktopControl::Of(&module);
  }
};
