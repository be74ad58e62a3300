#include "modulation/parameters/YGeneratorParameterSet.h"

#include "modulation/generator/YSignalGenerator.h"

YGeneratorParameterSet::YGeneratorParameterSet(YSignalGenerator& generator)
    : CustomShape(generator.Custom.Envelope, generator),
      ShapeTransformation(generator.Custom.Transform, generator),
      AmplitudeTransformation(generator.Custom.AmplitudeTransform, generator) {}

void YGeneratorParameterSet::ApplyPending() {
  ForEachBoundPointSet([](YGraphPointParameterSet& set) { set.ApplyPending(); });
}
