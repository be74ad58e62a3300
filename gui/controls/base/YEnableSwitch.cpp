/*
 * Builds a switch bound to a caller's byte and passes its state to another control, once on
 * creation and again on each Used event. With a null target both steps do nothing.
 */
#include "gui/controls/base/YEnableSwitch.h"

#include "gui/controls/base/YControlFlags.h"

std::unique_ptr<YEnableSwitch> MakeEnableSwitch(std::uint8_t* value, YControl* target, bool flagOnly,
                                                const YCaptionRef& caption) {
  std::unique_ptr<YEnableSwitch> enable(new YEnableSwitch);
  enable->name = YString("Enable");
  enable->SetCaption(caption);
  enable->stateFlags |= YButtonInfo::kSwitchable | YButtonInfo::kClickToggles;
  enable->BindSwitchedState(value);
  enable->target = target;
  enable->flagOnly = flagOnly;
  // Needs the bound value, target and flagOnly set above. Unlike a later toggle, it does not
  // refresh the target's layout.
  enable->ApplyToTarget();
  enable->Used.AddHandler(enable.get(), &YEnableSwitch::OnEnableSwitchChanged);
  return enable;
}

void YEnableSwitch::ApplyToTarget() {
  if (target == nullptr) return;
  if (flagOnly) target->SetFlag(flags::kEnabled, IsSwitched());
  else target->SetEnabled(IsSwitched());
}

std::int32_t YEnableSwitch::OnEnableSwitchChanged(YControlEventArgs&) {
  if (target == nullptr) return 0;
  ApplyToTarget();
  target->RefreshLayout();
  return 0;
}
