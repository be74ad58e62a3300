#pragma once

class YControl;
class YXMLItem;

// The last steps of every control element: the control reads its element (attributes and its own
// child elements), and one that stands inside a layout element goes into the parent's innermost
// layout, which then reads its layout attributes, unless the description made it the parent's
// client control. GUI thread only.
void FinishDescribedControl(YControl* parent, YControl& control, YXMLItem& node, bool inLayout);
