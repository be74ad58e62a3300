#pragma once

#include "gui/controls/standard/YTextControl.h"

// The label in front of a control ("label"): a display-only text placed left and centred, of
// fixed size, with the style's label gap after it.
class YLabel : public YTextControl {
 public:
  YLabel(YControl* parent, const YString& name, const YCaptionRef& caption);

  // The style metric of the gap after a label.
  static constexpr std::int32_t kMetricLabelGap = 7;

  void GetContentSize(std::int32_t& width, std::int32_t& height) override;
};
