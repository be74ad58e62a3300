#pragma once

#include <cstdint>

#include "gui/controls/base/StretchFlags.h"
#include "gui/controls/standard/YValueEditor.h"

class YRepeaterButton;

// Edits a value of few possible values (an enumeration, a mode, a shape): its text, two arrow
// buttons, Up and Down, the wheel and a menu of every value ("switcher"). GUI thread only.
class YSwitcher : public YValueEditor {
 public:
  // The style metrics of the caption's opacity and of the value colour's tint of the text.
  static constexpr std::int32_t kMetricOpacity = 44;
  static constexpr std::int32_t kMetricTint = 48;

  // With arrows, "Right" and "Left" repeater buttons on the right side step the value.
  YSwitcher(YControl* parent, const YString& name, YValue* value, bool ownsValue, bool withArrows);

  YRepeaterButton* GetRightButton() const { return rightButton; }
  YRepeaterButton* GetLeftButton() const { return leftButton; }

  std::uint8_t GetCustomGUIFlags() override { return kStretchesWidth; }
  void ExportHelp(YXMLItem& node) override;
  std::int32_t WantsMouseWheel() override { return 1; }
  std::int32_t OnEvent(YInputEvent* event) override;
  std::int32_t GetCursorShape(YPoint point) override;

 private:
  // One step through the value's own steps; on change the text is re-read and the change event
  // fires.
  void StepValue(std::int32_t count);
  std::int32_t OnRightClicked(YControlEventArgs&);
  std::int32_t OnLeftClicked(YControlEventArgs&);
  void OnWheel(std::int32_t delta);

  YRepeaterButton* rightButton = nullptr;
  YRepeaterButton* leftButton = nullptr;
};
