#pragma once

#include "gui/controls/base/StretchFlags.h"
#include "gui/controls/standard/YValueControl.h"

// The vertical slider ("vtracker"): a value control for values with a vertical meaning, dragged
// like a knob; a click on the value text the style shows opens the text entry.
class YVerticalTracker : public YValueControl {
 public:
  static constexpr std::int32_t kMinimalClientHeight = 80;

  YVerticalTracker(YControl* parent, const YString& name, YValue* value, bool ownsValue);

  std::uint8_t GetCustomGUIFlags() override { return kStretchesWidth; }
  void ExportHelp(YXMLItem& node) override;
  bool IsTextEntryZone(YPoint point) override;
};
