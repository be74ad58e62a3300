#pragma once

// The creators of the value-control elements of the GUI description language: "switcher",
// "tracker", "vtracker", "knob", "rotator" and "valuebutton". Each builds its control without a
// name or a value and reads the element (its "id", "value" and "maxvalue" among the rest); asked
// for a layout place, the control goes into the parent's innermost layout, which reads its layout
// attributes, unless it is the parent's client control.
// Install puts them into the registry at start-up; GUI thread only.
class YControl;
class YXMLItem;

namespace ValueControlElements {

void Install();
// An element creator's common tail: the control reads its node and, built inside a layout, joins
// the parent's innermost layout and reads its layout attributes there.
void ReadAndPlace(YControl* parent, YControl& control, YXMLItem& node, bool inLayout);
// Takes them out again (tests that install their own).
void Uninstall();

}  // namespace ValueControlElements
