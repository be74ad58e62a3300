#pragma once

#include <cstdint>

#include "gui/styles/YTexturedLooks.h"

class YControl;
class YDrawer;
class YTexturedStyle;

// A panel look with its caption strip: the background, the caption look of the control's caption
// type over the band the caption image takes, and the caption text.
void PaintPanelLook(YPanelLook& look, YTexturedStyle& style, YControl& control, YDrawer& drawer, const YRect& rect,
                    std::uint8_t drawState);
