#pragma once

#include "dsp/filters/YFilterSection.h"

// The plain reference of a chain of sections: one sample through each in direct form, in double.
inline float ScalarSectionChain(const YFilterSection* sections, YFilterSectionState* m, int count, float x) {
  double v = x;
  for (int k = 0; k < count; ++k) {
    const YFilterSection& s = sections[k];
    const double y = s.b0 * v + s.b1 * m[k].x1 + s.b2 * m[k].x2 + s.c1 * m[k].y1 + s.c2 * m[k].y2;
    m[k].x2 = m[k].x1;
    m[k].x1 = v;
    m[k].y2 = m[k].y1;
    m[k].y1 = y;
    v = y;
  }
  return static_cast<float>(v);
}

// The same section by section: one section over a block, in place.
inline void ScalarSectionOverBlock(const YFilterSection& s, YFilterSectionState& m, float* samples, int count) {
  for (int i = 0; i < count; ++i) {
    const double x = samples[i];
    const double y = s.b0 * x + s.b1 * m.x1 + s.b2 * m.x2 + s.c1 * m.y1 + s.c2 * m.y2;
    m.x2 = m.x1;
    m.x1 = x;
    m.y2 = m.y1;
    m.y1 = y;
    samples[i] = static_cast<float>(y);
  }
}
