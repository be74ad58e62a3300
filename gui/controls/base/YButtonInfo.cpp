/*
 * Builds button descriptions from a name, a caption and a switched state, and finds an attached
 * one again by its name.
 */
#include "gui/controls/base/YButtonInfo.h"

std::unique_ptr<YButtonInfo> MakeButtonInfo(const YString& name, const YCaptionRef& caption, bool switchable,
                                            std::uint8_t* switchedState) {
  std::unique_ptr<YButtonInfo> info(new YButtonInfo);
  info->name = name;
  info->SetCaption(caption);
  if (switchable) info->stateFlags |= YButtonInfo::kSwitchable;
  // Without a given byte the pointer keeps its initial target, the description's own byte, which
  // IsSwitched dereferences unchecked.
  if (switchedState != nullptr) info->switchedState = switchedState;
  return info;
}

YButtonInfo* FindButtonInfo(const YControl& control, const YString& name) {
  for (const auto& object : control.GetAttachedObjects())
    if (auto* info = dynamic_cast<YButtonInfo*>(object.get()); info != nullptr && info->name == name) return info;
  return nullptr;
}
