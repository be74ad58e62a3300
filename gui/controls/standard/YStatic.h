#pragma once

#include "gui/controls/standard/YTextControl.h"

// A text that only displays ("static", "multilinestatic"): no tab stop, no repaint on state
// changes, somewhat transparent text. Without keep-ratio it takes no share of extra width.
class YStatic : public YTextControl {
 public:
  YStatic(YControl* parent, const YString& name, const YCaptionRef& caption, bool keepRatio);

  static constexpr std::uint8_t kOpacity = 180;
};
