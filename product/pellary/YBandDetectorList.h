#pragma once

#include "foundation/containers/YReusedObjectList.h"
#include "modulation/modulators/YLevelDetector.h"

// A band filter's level detector. The bands never ask for the custom step modes, so it holds no
// custom shapes: a module keeps one for every band and harmonic.
class YBandLevelDetector : public YLevelDetector {
 public:
  YBandLevelDetector() : YLevelDetector(WithoutCustomShapes{}) {}
};

// The level detectors of the band filters, at the filters' indexes. A new detector is neutral
// until the band builder prepares it with its band's settings.
class YBandDetectorList : public YReusedObjectList<YBandLevelDetector> {};
