#pragma once

#include "modulation/parameters/YGeneratorParameter.h"
#include "modulation/parameters/YGeneratorSignalling.h"

// "Shape" of a modulator's shape set: a shape-morph setting that tells its generator of host
// changes and applies the generator's edited settings when synced.
class YGeneratorShapeParameter : public YGeneratorSignalling<YGeneratorParameter> {
 public:
  using YGeneratorSignalling::YGeneratorSignalling;
};
