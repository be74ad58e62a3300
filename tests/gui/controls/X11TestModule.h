#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "gui/windows/GPUSettings.h"
#include "platform/x11/X11WindowBackend.h"
#include "support/TemporaryFolder.h"

// The GUI module over the X11 back end of the display, with a default style. Windows paint with
// the software drawer, whose pictures the goldens hold (and an OpenGL driver would stay loaded
// past the test).
struct X11Module {
  explicit X11Module(YStyle& style) {
    YWindows::SetGPUSettingsPath(folder.Path("GPU.xml"));
    GetGPUSettings().enable = 0;
    YDesktopControl::InstallAsRootControlFactory();
    module = std::make_unique<YWindowsModule>();
    std::string error;
    auto x11 = std::make_unique<platform::X11WindowBackend>(error);
    connected = x11->IsConnected();
    EXPECT_TRUE(connected) << error;
    backend = x11.get();
    module->InitializeGUI(std::make_unique<YWindowSystem>(std::move(x11)));
    system = YWindows::Get()->GetWindowSystem();
    desktop = YDesktopControl::Of(module.get());
    desktop->SetDefaultStyle(&style);
  }
  ~X11Module() {
    DrainGuiQueue();
    module.reset();
    YWindowsModule::SetRootControlFactory(nullptr);
    GetGPUSettings().enable = previousDrawing;
    YWindows::SetGPUSettingsPath("");
  }
  std::int32_t previousDrawing = GetGPUSettings().enable;
  TemporaryFolder folder;
  std::unique_ptr<YWindowsModule> module;
  platform::X11WindowBackend* backend = nullptr;
  YWindowSystem* system = nullptr;
  YDesktopControl* desktop = nullptr;
  bool connected = false;
};
