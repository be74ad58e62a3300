#pragma once

#include <cstdint>

#include "dsp/filters/YFilterSection.h"

struct EqGraphPoint;

// The curve element of one equalizer band, which shows that band's response. So far it holds
// only its data: room for copies of the module's high-pass and low-pass sections, which painting
// takes together with their counts, and the band it shows.
class EqShapeGraph {
 public:
  static constexpr std::int32_t SectionCapacity = 10;

  YFilterSection HighPassSections[SectionCapacity];
  std::int32_t HighPassCount = SectionCapacity;
  YFilterSection LowPassSections[SectionCapacity];
  std::int32_t LowPassCount = SectionCapacity;
  // Not owned; the band that holds the element points it at itself.
  EqGraphPoint* Band = nullptr;
};
