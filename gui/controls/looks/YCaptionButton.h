#pragma once

#include <cstdint>

#include "gui/controls/standard/YButton.h"

class YCaptionPanel;

// A button in a caption row: a standard one (Collapse, Minimize, Maximize, Close) or one made
// for a button description attached to the captioned control.
class YCaptionButton : public YButton {
 public:
  YCaptionButton(YCaptionPanel* panel, const YString& name, const YCaptionRef& caption);

  YCaptionPanel* GetPanel() const { return panel; }
  // 0 for a button without background.
  std::uint16_t GetBackground() const { return background; }
  void SetBackground(std::uint16_t value) { background = value; }
  // The gap after the button in the row, made the first time it is asked for.
  YControl* GetSpacer() const { return spacer; }
  void SetSpacer(YControl* control) { spacer = control; }

 private:
  std::uint16_t background = 1;
  YCaptionPanel* panel;
  YControl* spacer = nullptr;
};
