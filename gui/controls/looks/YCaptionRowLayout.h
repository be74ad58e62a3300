#pragma once

#include "gui/controls/layouts/YLineLayout.h"

// The caption row's line: every control gets at least its least width, the caption text's
// placeholder and a button alike, and the spare width goes out by the layout ratios, each control
// up to its largest width. Its least width is the sum of its controls' least widths: a plain line
// would ask the shares of the ratios to hold each least width (a button of ratio 100 beside the
// text's ratio 1 would ask a hundred times the text's width) and yet cut a control below it. No
// control is taller than the row: a small row stays small, and its buttons are fitted to it.
class YCaptionRowLayout final : public YLineLayout {
 public:
  explicit YCaptionRowLayout(YControl* owner) : YLineLayout(owner, kHorizontal) {}

  YRect Arrange(YControl& owner, const YRect& area) override;
  void Measure(YControl& owner, YLayoutMeasure& measure, const YControlSizeGetter& getter) override;
};
