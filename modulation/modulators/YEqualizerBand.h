#pragma once

#include "dsp/filters/YFilterSection.h"

// One band of an equalizer band set: its filter section and on which channels it runs. The band's
// edited values and parameters belong to the band model (YEqualizerBandModel), which designs Section
// when the band commits.
struct YEqualizerBand {
  YFilterSection Section;
  bool EnabledEven = true;  // runs on channels 0, 2, 4, ...
  bool EnabledOdd = true;   // runs on channels 1, 3, 5, ...
  // Cleared before a load; the band model sets it for the bands the loaded tree describes.
  bool Loaded = false;

  bool IsEnabledFor(int parity) const { return (parity & 1) != 0 ? EnabledOdd : EnabledEven; }
};
