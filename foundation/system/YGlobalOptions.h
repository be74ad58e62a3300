#pragma once

#include <atomic>
#include <cstdint>

// The process-wide options of the plug-in framework. The plug-in configuration file fills the
// first four once per process, when the first plug-in is made; the window system keeps the sleep
// and antialiasing switches and sets the host-quirk flag, which is never cleared.
struct YGlobalOptions {
  // 255 until the configuration file was read.
  std::atomic<std::uint8_t> acm{255};
  std::atomic<std::uint8_t> surround{0};
  std::atomic<std::uint8_t> ambisonics{0};
  std::atomic<std::uint8_t> allowStyleChangeToFit{1};
  std::atomic<bool> pluginSleepOnSilence{true};
  std::atomic<bool> saturationAntialiasing{false};
  std::atomic<bool> hostQuirk{false};
  // When on, a right click opens a parameter menu only with Ctrl, Alt or Shift held; when off,
  // only without them.
  std::atomic<bool> modifiedRightClick{false};

  bool IsOn(const std::atomic<std::uint8_t>& option) const { return option.load(std::memory_order_acquire) != 0; }
};

YGlobalOptions& GetGlobalOptions();
