#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "platform/x11/X11WindowBackend.h"

// A window system on the X display of the Xvfb stage, for the X11 suites; they skip without a
// display, and no X call may have come from another thread by the end.
class X11WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
    std::string error;
    auto owned = std::make_unique<platform::X11WindowBackend>(error);
    ASSERT_TRUE(owned->IsConnected()) << error;
    backend = owned.get();
    system = std::make_unique<YWindowSystem>(std::move(owned));
  }
  void TearDown() override {
    if (backend != nullptr) {
      EXPECT_EQ(backend->GetForeignThreadCalls(), 0);
    }
    // Before the suites' clients go: the system lets go of the windows they still own.
    system.reset();
    backend = nullptr;
  }

  platform::X11WindowBackend* backend = nullptr;
  std::unique_ptr<YWindowSystem> system;
};
