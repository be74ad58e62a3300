#pragma once

// The creators of the GUI description language's elements: the ten layouts, which put a layout on
// the control being described and build their children into it, and the controls of this layer,
// each built without a name, reading its element and, inside a layout element, placed by the
// innermost layout. Elements whose classes live in later layers ("directorytree", "filelistbox",
// "fileselector", "grapheditor", "coloreditor", "colorselectbutton", "vector2deditor",
// "comboedit") are left to those layers; until they install theirs, the registry builds a plain
// control of the element's look in their place.
// Install puts them into the registry at start-up; GUI thread only.
namespace GUIElementCreators {

void Install();
// Takes every creator of this table out again (tests that install their own).
void Uninstall();

}  // namespace GUIElementCreators
