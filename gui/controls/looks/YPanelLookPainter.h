#pragma once

#include <cstdint>

#include "gui/styles/YTexturedLooks.h"

class YControl;
class YDrawer;

// A panel look with its caption strip: the background, and the caption look of the control's
// caption type over the band the caption image takes.
void PaintPanelLook(YPanelLook& look, YControl& control, YDrawer& drawer, const YRect& rect, std::uint8_t drawState);
