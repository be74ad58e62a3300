#pragma once

#include "gui/controls/base/StretchFlags.h"
#include "gui/controls/standard/YValueControl.h"

// A value shown as its text over a bar from its centre to its position ("valuebutton").
class YValueButton : public YValueControl {
 public:
  // The style metrics of the caption's opacity and of the value colour's tint of the text.
  static constexpr std::int32_t kMetricOpacity = 43;
  static constexpr std::int32_t kMetricTint = 47;

  YValueButton(YControl* parent, const YString& name, YValue* value, bool ownsValue);

  std::uint8_t GetCustomGUIFlags() override { return kStretchesWidth; }
  void ExportHelp(YXMLItem& node) override;
};
