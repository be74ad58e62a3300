#pragma once

#include "dsp/filters/YFilterSectionDesign.h"

class YEqBand;

// One section of the response view's display: its design, which of the two channels it acts on
// and the band it was designed for (not owned; null in entries no band made). Its magnitude at
// z⁻¹ is |(b0 + b1·z⁻¹ + b2·z⁻²) / (1 − c1·z⁻¹ − c2·z⁻²)|.
struct YEqDisplaySection {
  YFilterSectionDesign section;
  bool channels[2] = {false, false};
  const YEqBand* band = nullptr;
  bool valid = false;
};
