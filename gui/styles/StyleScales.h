#pragma once

class YStyledControl;

// The window system's scales as a style sees them: the base scale and the scale of a window's
// monitor; each one not finite or not positive counts as 1, and without a window system both are 1.
namespace style {

double GetBaseScale();
// The scale of the control's root window, the base scale while it has no native window.
double GetWindowScale(const YStyledControl* window);

}  // namespace style
