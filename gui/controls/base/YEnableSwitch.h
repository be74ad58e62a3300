#pragma once

#include <cstdint>
#include <memory>

#include "foundation/events/YTrackedObject.h"
#include "gui/controls/base/YButtonInfo.h"

// The "Enable" toggle in a caption row: its state turns another control on and off. The target
// must outlive the switch (both belong to the same window).
class YEnableSwitch : public YButtonInfo, public YTrackedObject {
 public:
  // Applies the switch's state to the target and lays the target out again; no target, nothing.
  std::int32_t OnEnableSwitchChanged(YControlEventArgs& args);

  YControl* target = nullptr;
  // Only the target's own enabled flag is written, with no repaint or focus move.
  bool flagOnly = false;

 private:
  friend std::unique_ptr<YEnableSwitch> MakeEnableSwitch(std::uint8_t*, YControl*, bool, const YCaptionRef&);
  YEnableSwitch() = default;
  void ApplyToTarget();
};

// The switch bound to the caller's value (0 off, else on), whose state is applied to the target at once.
std::unique_ptr<YEnableSwitch> MakeEnableSwitch(std::uint8_t* value, YControl* target, bool flagOnly,
                                                const YCaptionRef& caption);
