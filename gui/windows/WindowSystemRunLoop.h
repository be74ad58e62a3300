#pragma once

#include <cstdint>
#include <vector>

#include "foundation/system/YGUIRunLoop.h"

class YWindows;

// The window manager's window system as a host's loop pumps it; installed by the manager while it
// has a window system.
class WindowSystemRunLoop final : public YGUIRunLoop {
 public:
  explicit WindowSystemRunLoop(YWindows& windows) : windows(windows) {}

  std::vector<int> GetDescriptors() override;
  std::uint32_t GetPeriod() override;
  void Pump() override;
  void AdoptCallingThread() override;

 private:
  YWindows& windows;
};
