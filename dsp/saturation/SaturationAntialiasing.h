#pragma once

// The process-wide "SaturationAntialiasing" setting, kept with the GUI module's global settings and
// on until they say otherwise. While it is off, YSaturator::Setup never chooses the anti-aliased
// form.
bool IsSaturationAntialiasingOn();
void SetSaturationAntialiasing(bool on);
