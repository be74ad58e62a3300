#include "gui/editors/plugin/YEditorOversampling.h"

#include <algorithm>

#include "plugin/base/YAudioPlugin.h"

YIntParameter* FindOversamplingLevel(YAudioPlugin& plugin) {
  auto* source = dynamic_cast<YEditorOversampling*>(&plugin);
  return source != nullptr ? &source->GetOversamplingLevel() : nullptr;
}

void ApplyOversamplingLevel(YAudioPlugin& plugin) {
  YIntParameter* level = FindOversamplingLevel(plugin);
  if (level == nullptr) return;
  // A level out of the framework's range (a damaged state) runs at the nearest factor it has.
  const std::int32_t exponent = level->Value.Get();
  YAudioPlugin::SetOversamplingFactor(plugin, 1 << std::clamp(exponent, 0, kLargestOversamplingLevel));
}

void SetOversamplingLevel(YAudioPlugin& plugin, std::int32_t level) {
  YIntParameter* value = FindOversamplingLevel(plugin);
  if (value == nullptr) return;
  // The menu offers only the levels the definition allows; no other number is kept.
  level = std::clamp(level, value->Value.Min, std::max(value->Value.Min, value->Value.Max));
  value->Value.MarkChanged();
  if (value->Value.Get() != level) value->Value.Put(level);
  // A control that shows the level follows.
  value->PostValueChanged();
  ApplyOversamplingLevel(plugin);
}
