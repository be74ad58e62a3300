#pragma once

// The process-wide switch that shows the tools of the people who make presets (the randomizer
// folders in stepping and drawing, the replace and create operations). Off; nothing in the
// product turns it on.
bool IsDesignerMode();
// For tests only.
void SetDesignerModeForTests(bool on);
