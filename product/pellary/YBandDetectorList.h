#pragma once

#include "foundation/containers/YReusedObjectList.h"
#include "modulation/modulators/YDynamicBandDetector.h"

// The level detectors of the band filters, at the filters' indexes. A new detector is neutral
// until the band builder applies its settings: no shape, a gain factor of 1.
class YBandDetectorList : public YReusedObjectList<YDynamicBandDetector> {};
