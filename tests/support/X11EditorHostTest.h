#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "gui/windows/GPUSettings.h"
#include "gui/windows/YWindows.h"
#include "platform/x11/X11WindowBackend.h"
#include "platform/x11/testing/X11TestInput.h"
#include "storage/files/YFile.h"
#include "support/PluginFixtures.h"
#include "support/TemporaryFolder.h"
#include "support/X11HostWindow.h"

// A test as a host on the X server of $DISPLAY: its own connection, a top-level window at
// (kParentX, kParentY) for an editor to embed in, XTest for the pointer, fresh user data and the
// GPU off. Without a display or XTest the test is skipped: a subclass's SetUp checks IsSkipped().
class X11EditorHostTest : public ::testing::Test {
 protected:
  static constexpr int kParentX = 40, kParentY = 40;

  X11EditorHostTest() : dataHome("XDG_DATA_HOME", folder.Native()) { YFile::ForgetSystemPaths(); }
  ~X11EditorHostTest() override { YFile::ForgetSystemPaths(); }

  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
    if (!input.IsAvailable()) GTEST_SKIP() << "no XTest";
    saved = GetGPUSettings();
    YWindows::SetGPUSettingsPath(folder.Path("GPU.xml"));
    folder.Write("GPU.xml", "<GPU Enable=\"0\"/>");
    std::string error;
    host = std::make_unique<platform::X11WindowBackend>(error);
    ASSERT_TRUE(host->IsConnected()) << error;
    parent = x11_host::MakeParent(*host, kParentX, kParentY, 1100, 900);
    ASSERT_NE(parent, 0u);
  }
  void TearDown() override {
    host.reset();
    GetGPUSettings() = saved;
    YWindows::SetGPUSettingsPath("");
  }
  void* ParentHandle() const { return reinterpret_cast<void*>(std::uintptr_t(parent)); }
  // Pumps the way the host does until the condition holds; false after about three seconds.
  bool PumpUntil(const std::function<void()>& pump, const std::function<bool()>& done, int rounds = 300) {
    return x11_host::PumpUntil(host.get(), pump, done, rounds);
  }

  TemporaryFolder folder;
  ScopedEnvironment dataHome;
  YGPUSettings saved;
  platform::X11TestInput input;
  DialogSink dialogs;
  ManualTimers timers;
  std::unique_ptr<platform::X11WindowBackend> host;
  platform::NativeWindowId parent = 0;
};
