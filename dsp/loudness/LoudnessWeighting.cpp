/*
 * Designs the shelf, then the high-pass; scaling only the latter's b coefficients raises its gain
 * without moving its poles.
 */
#include "dsp/loudness/LoudnessWeighting.h"

#include "dsp/filters/YFilterSection.h"

void DesignLoudnessWeighting(YFilterSection* sections, double rate) {
  sections[0].Design(YFilterSection::HighShelf, 4.0, 1501.5, rate, 0.7072);
  sections[1].Design(YFilterSection::HighPass, 0.0, 38.05, rate, 0.5);
  sections[1].b0 *= 1.0049859725991726;
  sections[1].b1 *= 1.0049859725991726;
  sections[1].b2 *= 1.0049859725991726;
}
