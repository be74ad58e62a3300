#pragma once

#include <cstdint>

#include "gui/controls/base/StretchFlags.h"
#include "gui/controls/base/YControl.h"

class YDrawer;
class YXMLItem;

// How far a long operation has come: the window style paints the bar for its control type from
// GetNormalizedValue, and the control writes the rounded percentage centred over it. Whoever
// drives it sets the value and invalidates; the value is not limited to the range. GUI thread
// only.
class YProgressBar : public YControl {
 public:
  explicit YProgressBar(YControl* parent, const YString& name = YString());

  double GetMinimum() const { return minimum; }
  double GetMaximum() const { return maximum; }
  double GetProgress() const { return value; }
  void SetMinimum(double newMinimum) { minimum = newMinimum; }
  void SetMaximum(double newMaximum) { maximum = newMaximum; }
  void SetProgress(double newValue) { value = newValue; }

  // The position of x in the range; 1 for a range of no width.
  double GetNormalizedValue(double x) const;
  // "42%": the percentage rounded half to even; a value that is no finite number shows the start.
  YString GetPercentText() const;
  // "controlname" and "control", after the help of the control base.
  void ExportHelp(YXMLItem& node) override;

  // "min", "max", "value", after the control attributes.
  void ReadDefinition(YXMLItem& node) override;
  // The extent of "100%" in the control's font, whatever the value.
  void GetContentSize(std::int32_t& width, std::int32_t& height) override;
  std::uint8_t GetCustomGUIFlags() override { return kStretchesWidth; }
  void Paint(YDrawer& drawer) override;
  std::int32_t WantsMouseWheel() override { return 1; }

 private:
  YFont* GetTextFont(YDrawer* drawer);

  double minimum = 0.0;
  double maximum = 100.0;
  double value = 0.0;
};
