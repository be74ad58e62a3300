#pragma once

class YControl;
class YDrawer;
class YTexturedStyle;

// Writes a captioned control's caption text into its caption placeholder's rectangle, in the
// caption look's font, colour rule and state alphas. Nothing without caption look, decoration or
// room. Never raises; clip, font and upper-case flag are given back on every exit.
void PaintCaptionText(YTexturedStyle& style, YControl& control, YDrawer& drawer);
