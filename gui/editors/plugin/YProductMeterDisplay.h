#pragma once

#include <cstdint>

#include "foundation/graphics/YRect.h"
#include "gui/controls/base/YControl.h"
#include "foundation/threads/YTimerService.h"

class YValue;

// The panel of a "meter" item: the multiparameter's value as a level growing from one end of the
// panel, in the level colour over the rest colour, inside a frame of the line width in the level
// colour (none for 0). Horizontal when the panel is wider than high; "down" fills from the top, or
// from the right when horizontal. The build repaints it on every change of the multiparameter.
// With a peak hold, a line in the level colour marks the highest level of the last hold time; it
// drops to the level once that time passes, also when the value no longer changes (the GUI tick
// repaints it then). The value belongs to the multiparameter, which outlives the editor. GUI
// thread.
class YProductMeterDisplay : public YControl, private YTimerClient {
 public:
  YProductMeterDisplay(YControl* parent, const YString& name, const YValue& value, bool down);
  ~YProductMeterDisplay() override;

  void SetColors(std::uint32_t level, std::uint32_t rest) { levelColor = level, restColor = rest; }
  void SetLineSize(std::int32_t size) { lineSize = size; }
  std::uint32_t GetLevelColor() const { return levelColor; }
  std::uint32_t GetRestColor() const { return restColor; }
  std::int32_t GetLineSize() const { return lineSize; }
  // 0: no peak line.
  void SetPeakHold(std::uint32_t milliseconds) { peakHold = milliseconds; }
  std::uint32_t GetPeakHold() const { return peakHold; }

  // The part of a panel of this size that the level covers; empty at the value's low end.
  YRect GetLevelRect(YSize size) const;
  // The peak line of a panel of this size as the last paint left it; empty without a peak hold
  // or a held level above the low end.
  YRect GetPeakRect(YSize size) const;
  void Paint(YDrawer& drawer) override;

 private:
  // The value's place in its range, 0 … 1 (NaN as 0).
  double Fraction() const;
  // The part from the low end to fraction.
  YRect SpanRect(YSize size, double fraction) const;
  // The held peak, kept or dropped to the level at the time given.
  void UpdatePeak(double level, std::uint32_t now);
  void OnTimer() override;
  void WatchHold(bool on);

  const YValue& value;
  bool down;
  std::uint32_t levelColor = 0xFF000000u;
  std::uint32_t restColor = 0xFF000000u;
  std::int32_t lineSize = 0;
  std::uint32_t peakHold = 0;
  double peak = 0.0;
  std::uint32_t peakTime = 0;
  bool watching = false;
};
