#pragma once

#include <algorithm>
#include <cstdint>

#include "product/pellary/PellarySectionBound.h"

// How much storage a layout of band filters may take: the most filters, and per filter the most
// cascades, sections per cascade at its place (the listening filter's included), link-grid cells,
// the points of the largest gain shape that is on, and per place the detector's sections, delay and
// windows. The measure is a bound over everything that moves continuously (gain, frequency, width,
// Dry/Wet), so that automating those never needs more than a layout already reserved. A filter may
// take any place before its last once bands or harmonics before it switch, so every such place gets
// its needs (PellarySectionBound). Only bands whose dynamics can run at their settings (the band
// and its dynamics on, a depth, a type with gain) count for the detector, with their own times: a
// band switched on with its dynamics, a depth leaving 0 or a longer time is a new layout.
struct PellaryLayoutNeeds {
  std::int32_t Filters = 0;
  std::int32_t Cascades = 0;
  PellarySectionBound Sections;
  std::int32_t GridRows = 0;
  std::int32_t GridColumns = 0;
  std::int32_t ShapePoints = 0;
  // Per place, of the dynamic bands that can reach it: the detector's sections, and its delay, mean
  // and sliding hold in samples.
  PellarySectionBound DetectorSections;
  PellarySectionBound Delay;
  PellarySectionBound Averaging;
  PellarySectionBound Hold;
  // Some band detects transients: every filter then holds the detector's windows.
  bool Transients = false;

  // Every need of other within these.
  bool Covers(const PellaryLayoutNeeds& other) const {
    return other.Filters <= Filters && other.Cascades <= Cascades && Sections.Covers(other.Sections) &&
           DetectorSections.Covers(other.DetectorSections) && other.GridRows <= GridRows &&
           other.GridColumns <= GridColumns && Delay.Covers(other.Delay) && other.ShapePoints <= ShapePoints &&
           Averaging.Covers(other.Averaging) && Hold.Covers(other.Hold) && (!other.Transients || Transients);
  }
  // The needs of the filters themselves (not of the channels' memories) within these.
  bool CoversFilters(const PellaryLayoutNeeds& other) const {
    return other.Filters <= Filters && other.Cascades <= Cascades && Sections.Covers(other.Sections) &&
           DetectorSections.Covers(other.DetectorSections) && other.GridRows <= GridRows &&
           other.GridColumns <= GridColumns && other.ShapePoints <= ShapePoints && (!other.Transients || Transients);
  }
  // Each need the larger of both.
  void Raise(const PellaryLayoutNeeds& other) {
    Filters = std::max(Filters, other.Filters);
    Cascades = std::max(Cascades, other.Cascades);
    Sections.Raise(other.Sections);
    GridRows = std::max(GridRows, other.GridRows);
    GridColumns = std::max(GridColumns, other.GridColumns);
    DetectorSections.Raise(other.DetectorSections);
    Delay.Raise(other.Delay);
    ShapePoints = std::max(ShapePoints, other.ShapePoints);
    Averaging.Raise(other.Averaging);
    Hold.Raise(other.Hold);
    Transients = Transients || other.Transients;
  }
};
