#pragma once

// The element creators of "coloreditor", "colorselectbutton" and "vector2deditor". Install runs
// once at start-up, before descriptions are read; Uninstall puts the plain controls back.
namespace ColorElements {

void Install();
void Uninstall();

}  // namespace ColorElements
