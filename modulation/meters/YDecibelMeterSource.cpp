/*
 * Maps linear levels to display positions through decibels: a level of 0.1 is −20 dB and lands at
 * bar position 0.75.
 */
#include "modulation/meters/YDecibelMeterSource.h"

#include <cmath>

namespace {

double Decibels(double x) { return 20.0 * std::log10(std::fmax(x, 1e-20)); }

}  // namespace

double YDecibelMeterSource::ToBarPosition(double x) const { return Decibels(x) / 80.0 + 1.0; }

double YDecibelMeterSource::ToRangePosition(double x, std::int32_t range) const {
  if (range <= 0) return 0.0;
  return (range - Decibels(x)) / range;
}
