#pragma once

#include <memory>

#include "gui/drawing/drawer/YDrawerToYBitmap.h"

class YControl;

// A drawer for measuring a control's captions outside a paint pass: an OpenGL window's own drawer
// for the control (given back at the end), else a software drawer without a target bound to the
// control, its style and its draw state.
class YMeasuringDrawer {
 public:
  explicit YMeasuringDrawer(YControl& control);
  ~YMeasuringDrawer();
  YMeasuringDrawer(const YMeasuringDrawer&) = delete;
  YMeasuringDrawer& operator=(const YMeasuringDrawer&) = delete;

  YDrawer& Get() { return windowDrawer != nullptr ? *windowDrawer : software; }

 private:
  YControl& control;
  std::unique_ptr<YDrawer> windowDrawer;
  YDrawerToYBitmap software;
};
