#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

struct YStoreContext;

// The visible part of a graph view as fractions 0 … 1 of its axes, and whether each axis keeps
// its zoom locked (a byte, so that a zoom bar can follow it).
struct YGraphZoomState {
  double MinX = 0.0;
  double MaxX = 1.0;
  double MinY = 0.0;
  double MaxY = 1.0;
  std::uint8_t LX = 0;
  std::uint8_t LY = 0;

  // Under the sub-item key (found or added): "MinX", "MaxX", "MinY", "MaxY", then "LX" and "LY",
  // each only when it differs from the whole view. A lower end stays within 0 … 0.9999999999 and
  // an upper end at most 1 and above its lower end; saving writes what loading would make of the
  // values and leaves the record as it is. A sub-item left empty is deleted.
  void Store(const YStoreContext& context, const YString& key);

  bool operator==(const YGraphZoomState&) const = default;
};
