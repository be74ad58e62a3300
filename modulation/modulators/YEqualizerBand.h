#pragma once

#include <memory>

#include "dsp/filters/YFilterSectionDesign.h"
#include "dsp/filters/YPreparedSection.h"

// One band of an equalizer band set: its filter section and on which channels it runs. The band's
// edited values and parameters belong to the band model (YEqualizerBandModel), which designs Section
// when the band commits. The band runs in the state-variable form, so Section is the bare design,
// without a cascade section's block tables (about seven times its size).
struct YEqualizerBand {
  // The flags ahead of Section, whose coefficients follow its first few fields: a block tells an
  // off or flat band from the first lines of its record, which is all it reads of such a band.
  bool EnabledEven = true;  // runs on channels 0, 2, 4, ...
  bool EnabledOdd = true;   // runs on channels 1, 3, 5, ...
  YFilterSectionDesign Section;
  // The kept form, made with the band (YEqualizer::FormStride). A band without one runs through
  // the kernel that makes the form on every call, with the same output.
  std::unique_ptr<YPreparedSection> Form;
  // Cleared before a load; the band model sets it for the bands the loaded tree describes.
  bool Loaded = false;

  bool IsEnabledFor(int parity) const { return (parity & 1) != 0 ? EnabledOdd : EnabledEven; }
};
