#pragma once

#include <cstdint>

#include "gui/styles/YTexturedLooks.h"

class YControl;
class YDrawer;

// A value a tracker painter is not given.
inline constexpr double kAbsentTrackerValue = 1.7e308;

// Paints a tracker or progress-bar look into rect: the value button, the track and the value
// range between first and second (fractions 0 to 1, or absent), then, when the look has
// pointers, the control's content and the pointers over it. False when the content was painted.
bool PaintTrackerLook(YTrackerLook& look, YStyle& style, YControl& control, YDrawer& drawer, double first,
                      double second, YRect rect, std::uint8_t drawState, bool withValueButton);
