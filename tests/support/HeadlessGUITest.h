#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "gui/controls/desktop/YDesktopControl.h"
#include "gui/windows/GPUSettings.h"
#include "gui/windows/YWindowSystem.h"
#include "gui/windows/YWindows.h"
#include "platform/windows/HeadlessWindowBackend.h"
#include "storage/files/YFile.h"
#include "support/TemporaryFolder.h"

// A GUI module over a new headless window system, controls made as the desktop's; the backend and
// the window system it made are given back.
inline std::unique_ptr<YWindowsModule> MakeHeadlessGUI(platform::HeadlessWindowBackend*& backend,
                                                       YWindowSystem*& system) {
  YDesktopControl::InstallAsRootControlFactory();
  auto module = std::make_unique<YWindowsModule>();
  auto owned = std::make_unique<platform::HeadlessWindowBackend>();
  backend = owned.get();
  module->InitializeGUI(std::make_unique<YWindowSystem>(std::move(owned)));
  system = YWindows::Get()->GetWindowSystem();
  return module;
}

// The GUI over the headless window system as an editor finds it: the user's data (the GPU
// settings file too) in a folder of the test's own, drawing in software, and the GPU settings put
// back afterwards. A fixture that opens editors closes them before calling TearDown here.
class HeadlessGUITest : public ::testing::Test {
 protected:
  HeadlessGUITest() : dataHome("XDG_DATA_HOME", dataFolder.Native()) { YFile::ForgetSystemPaths(); }
  ~HeadlessGUITest() override { YFile::ForgetSystemPaths(); }

  void SetUp() override {
    saved = GetGPUSettings();
    GetGPUSettings().enable = 0;
    YWindows::SetGPUSettingsPath(dataFolder.Path("GPU.xml"));
    module = MakeHeadlessGUI(backend, system);
  }
  void TearDown() override {
    module.reset();
    YWindowsModule::SetRootControlFactory(nullptr);
    GetGPUSettings() = saved;
    YWindows::SetGPUSettingsPath("");
  }

  TemporaryFolder dataFolder;
  ScopedEnvironment dataHome;
  YGPUSettings saved;
  std::unique_ptr<YWindowsModule> module;
  platform::HeadlessWindowBackend* backend = nullptr;
  YWindowSystem* system = nullptr;
};
