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

// A GUI module over the headless window system, its controls made as the desktop's, and the user's
// data (windows' state files) in a folder of the test's own. A fixture that opens windows closes
// them before calling TearDown here.
class HeadlessGUITest : public ::testing::Test {
 protected:
  HeadlessGUITest() : dataHome("XDG_DATA_HOME", dataFolder.Native()) { YFile::ForgetSystemPaths(); }
  ~HeadlessGUITest() override { YFile::ForgetSystemPaths(); }

  void SetUp() override {
    YDesktopControl::InstallAsRootControlFactory();
    module = std::make_unique<YWindowsModule>();
    auto owned = std::make_unique<platform::HeadlessWindowBackend>();
    backend = owned.get();
    module->InitializeGUI(std::make_unique<YWindowSystem>(std::move(owned)));
    system = YWindows::Get()->GetWindowSystem();
  }
  void TearDown() override {
    module.reset();
    YWindowsModule::SetRootControlFactory(nullptr);
  }

  TemporaryFolder dataFolder;
  ScopedEnvironment dataHome;
  std::unique_ptr<YWindowsModule> module;
  platform::HeadlessWindowBackend* backend = nullptr;
  YWindowSystem* system = nullptr;
};

// The same as an editor finds it: drawing in software, the GPU settings file in the data folder,
// and the GPU settings put back afterwards.
class HeadlessEditorGUITest : public HeadlessGUITest {
 protected:
  void SetUp() override {
    saved = GetGPUSettings();
    GetGPUSettings().enable = 0;
    YWindows::SetGPUSettingsPath(dataFolder.Path("GPU.xml"));
    HeadlessGUITest::SetUp();
  }
  void TearDown() override {
    HeadlessGUITest::TearDown();
    GetGPUSettings() = saved;
    YWindows::SetGPUSettingsPath("");
  }

  YGPUSettings saved;
};
