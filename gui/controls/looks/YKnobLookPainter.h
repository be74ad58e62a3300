#pragma once

#include "gui/styles/YTexturedLooks.h"

class YControl;
class YDrawer;

// Paints a knob or rotator look over the whole control: the optional value button at the right,
// the background, the body (turned, framed or swept by the value through the look's links), the
// arc, the pointer on the circle, and the label over the value text.
void PaintKnobLook(YKnobLook& look, YStyle& style, YDrawer& drawer, YControl& control);
