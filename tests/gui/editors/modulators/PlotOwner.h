#pragma once

#include "tests/gui/controls/display/DisplayFixtures.h"

// A plot of 320 × 201 pixels at the owner's origin, the whole view shown; warps are recorded.
struct PlotOwner : FakeElementOwner {
  PlotOwner() { plot = {0, 0, 319, 200}, origin = {0, 0}; }
};
