#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/events/YTrackedObject.h"
#include "modulation/generator/YSignalGenerator.h"

class YControl;
struct YControlEventArgs;

// Tells a signal generator which of its settings, or which element of an array setting, a control
// edited, after each change of that control: the setting's parameter, where there is one, tells
// the host and the undo history. GUI thread only.
class YGeneratorChangeTeller : public YTrackedObject {
 public:
  explicit YGeneratorChangeTeller(YSignalGenerator& generator) : generator(generator) {}

  // From now on every change of control tells the setting (or element), after the control's
  // handlers added before, which apply the edit. A control is heard once, whatever it edits.
  void Watch(YControl& control, YSignalGeneratorSettingChange::Setting setting);
  void Watch(YControl& control, YSignalGeneratorElementChange::Array array, std::int32_t index);
  // A change that no watched control made (a button that picks a shape).
  void Tell(YSignalGeneratorSettingChange::Setting setting);

 private:
  void Listen(YControl& control);
  std::int32_t OnChanged(YControlEventArgs& args);

  YSignalGenerator& generator;
  std::vector<std::pair<const YControl*, YSignalGeneratorSettingChange>> settings;
  std::vector<std::pair<const YControl*, YSignalGeneratorElementChange>> elements;
};
