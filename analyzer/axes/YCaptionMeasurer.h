#pragma once

#include <cstdint>

struct YCaption;

// Measures captions for the axis layouts: the GUI's drawing side implements it with the caption's
// font.
class YCaptionMeasurer {
 public:
  // The natural size of the caption in pixels.
  virtual void MeasureCaption(const YCaption& caption, std::int32_t& width, std::int32_t& height) = 0;

 protected:
  ~YCaptionMeasurer() = default;
};
