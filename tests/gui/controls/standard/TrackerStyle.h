#pragma once

#include <cstdint>

#include "platform/PlatformClock.h"
#include "tests/gui/controls/ControlTestSupport.h"

// The test style with the slider geometry of the value controls: control columns 0 to 100 map
// to positions 0 to 1, the tracker's value text lies at columns 80 to 100, the vertical
// slider's in its top 10 rows, and a knob measures 40 x 30.
struct TrackerStyle : TestStyle {
  double TrackerPositionToValue(const YStyledControl&, std::int32_t x) override { return x / 100.0; }
  YRect GetTrackerValueButtonRect(const YStyledControl&) override { return {80, 0, 100, 19}; }
  YRect GetVTrackerValueButtonRect(const YStyledControl&) override { return {0, 0, 19, 9}; }
  void MeasureKnobTexts(const YStyledControl&, std::int32_t& width, std::int32_t& height) override {
    width = 40;
    height = 30;
  }
};

// A millisecond clock the test sets.
struct ManualMilliseconds {
  ManualMilliseconds() : previous(platform::SetMillisecondSource(&Now)) {}
  ~ManualMilliseconds() { platform::SetMillisecondSource(previous); }
  ManualMilliseconds(const ManualMilliseconds&) = delete;
  ManualMilliseconds& operator=(const ManualMilliseconds&) = delete;
  static std::uint32_t Now() { return now; }
  static inline std::uint32_t now = 0;
  platform::MillisecondSource previous;
};
