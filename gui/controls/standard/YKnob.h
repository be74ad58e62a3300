#pragma once

#include <cstdint>
#include <memory>

#include "gui/controls/base/StretchFlags.h"
#include "gui/controls/standard/YValueControl.h"

// A rotary knob ("knob", "rotator") with a label that names its value.
class YKnob : public YValueControl {
 public:
  static constexpr std::uint8_t kShowsLabel = 0x01;

  YKnob(YControl* parent, const YString& name, YValue* value, bool ownsValue);

  // Under the text lock; the label is shown on one centred line.
  void SetLabel(const YCaptionRef& caption);
  YCaptionRef GetLabelCaption() override;
  std::uint8_t GetKnobFlags() const { return knobFlags; }

  // "label", after the value editor's attributes.
  void ReadDefinition(YXMLItem& node) override;
  // The size the style measures for a knob.
  void GetContentSize(std::int32_t& width, std::int32_t& height) override;
  std::uint8_t GetCustomGUIFlags() override { return kStretchesWidth; }
  void ExportHelp(YXMLItem& node) override;
  // The label right of the knob's square (as wide as the control is high) opens the text entry.
  bool IsTextEntryZone(YPoint point) override;

 private:
  std::unique_ptr<YCaptionRef> label;
  std::uint8_t knobFlags = kShowsLabel;
};
