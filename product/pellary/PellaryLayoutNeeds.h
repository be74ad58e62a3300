#pragma once

#include <algorithm>
#include <cstdint>

#include "product/pellary/PellarySectionBound.h"

// How much storage a layout of band filters may take: the most filters, and per filter the most
// cascades, sections per cascade at its place (detector cascades included), link-grid cells, the
// points of the largest gain shape that is on and per channel the longest detector delay and
// windows. The measure is a bound over everything that moves continuously (gain, frequency, width,
// depth, Dry/Wet), so that automating those never needs more than a layout already reserved. A
// filter may take any place once bands or harmonics before it switch, so every place gets the
// longest delay and windows (its sections: PellarySectionBound).
struct PellaryLayoutNeeds {
  std::int32_t Filters = 0;
  std::int32_t Cascades = 0;
  PellarySectionBound Sections;
  std::int32_t GridRows = 0;
  std::int32_t GridColumns = 0;
  std::int32_t Delay = 0;  // samples
  std::int32_t ShapePoints = 0;
  // The detectors' mean and sliding hold, in samples.
  std::int32_t Averaging = 0;
  std::int32_t Hold = 0;
  // Some band detects transients: every filter then holds the detector's windows.
  bool Transients = false;

  // Every need of other within these.
  bool Covers(const PellaryLayoutNeeds& other) const {
    return other.Filters <= Filters && other.Cascades <= Cascades && Sections.Covers(other.Sections) &&
           other.GridRows <= GridRows && other.GridColumns <= GridColumns && other.Delay <= Delay &&
           other.ShapePoints <= ShapePoints && other.Averaging <= Averaging && other.Hold <= Hold &&
           (!other.Transients || Transients);
  }
  // The needs of the filters themselves (not of the channels' memories) within these.
  bool CoversFilters(const PellaryLayoutNeeds& other) const {
    return other.Filters <= Filters && other.Cascades <= Cascades && Sections.Covers(other.Sections) &&
           other.GridRows <= GridRows && other.GridColumns <= GridColumns && other.ShapePoints <= ShapePoints &&
           (!other.Transients || Transients);
  }
  // Each need the larger of both.
  void Raise(const PellaryLayoutNeeds& other) {
    Filters = std::max(Filters, other.Filters);
    Cascades = std::max(Cascades, other.Cascades);
    Sections.Raise(other.Sections);
    GridRows = std::max(GridRows, other.GridRows);
    GridColumns = std::max(GridColumns, other.GridColumns);
    Delay = std::max(Delay, other.Delay);
    ShapePoints = std::max(ShapePoints, other.ShapePoints);
    Averaging = std::max(Averaging, other.Averaging);
    Hold = std::max(Hold, other.Hold);
    Transients = Transients || other.Transients;
  }
};
