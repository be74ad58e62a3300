#pragma once

#include "modulation/parameters/YGeneratorBound.h"
#include "modulation/parameters/YGeneratorSignalling.h"
#include "plugin/parameters/YFormattedParameter.h"

// "Custom morph", "Step sequencer" and "Smoothness" of a modulator's shape set: a percentage of a
// generator setting that tells its generator of host changes and applies the generator's edited
// settings when synced.
class YGeneratorPercentParameter : public YGeneratorSignalling<YGeneratorBound<YPercentParameter>> {
 public:
  using YGeneratorSignalling::YGeneratorSignalling;
};
