/*
 * Maps controls to the generator settings or array elements they edit and raises the matching
 * generator event when one changes. Watch records the pair, Listen attaches a single handler for
 * each control, and OnChanged looks the sender up in both lists.
 */
#include "gui/editors/modulators/YGeneratorChangeTeller.h"

#include <algorithm>

#include "gui/controls/base/YControl.h"

void YGeneratorChangeTeller::Watch(YControl& control, YSignalGeneratorSettingChange::Setting setting) {
  // Listen has to run before the entry is stored: it takes a control found in the lists as already
  // attached and would add no handler.
  Listen(control);
  YSignalGeneratorSettingChange change;
  change.setting = setting;
  settings.emplace_back(&control, change);
}

void YGeneratorChangeTeller::Watch(YControl& control, YSignalGeneratorElementChange::Array array,
                                   std::int32_t index) {
  Listen(control);
  YSignalGeneratorElementChange change;
  change.array = array;
  change.index = index;
  elements.emplace_back(&control, change);
}

void YGeneratorChangeTeller::Tell(YSignalGeneratorSettingChange::Setting setting) {
  YSignalGeneratorSettingChange change;
  change.setting = setting;
  generator.SettingChangedEvent.ExecuteImmediately(change);
}

void YGeneratorChangeTeller::Listen(YControl& control) {
  const auto watched = [&control](const auto& entry) { return entry.first == &control; };
  if (std::ranges::any_of(settings, watched) || std::ranges::any_of(elements, watched)) return;
  control.Events().Changed.AddHandler(this, &YGeneratorChangeTeller::OnChanged);
}

std::int32_t YGeneratorChangeTeller::OnChanged(YControlEventArgs& args) {
  // Indexing and copying the change keep the loop valid if a listener calls Watch and the vector
  // reallocates. A control watched for two settings raises two events.
  for (std::size_t i = 0; i < settings.size(); ++i) {
    YSignalGeneratorSettingChange change = settings[i].second;
    if (settings[i].first == args.control) generator.SettingChangedEvent.ExecuteImmediately(change);
  }
  for (std::size_t i = 0; i < elements.size(); ++i) {
    YSignalGeneratorElementChange change = elements[i].second;
    if (elements[i].first == args.control) generator.ElementChangedEvent.ExecuteImmediately(change);
  }
  return 0;
}
