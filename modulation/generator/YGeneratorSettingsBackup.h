#pragma once

#include <cstdint>

#include "modulation/generator/YSignalGenerator.h"

// Everything of a generator a load or a reset may change, kept aside so that it can be put back:
// a load that raises, the help export's pictures of the defaults. The analysis samples are taken
// over, not copied (a reset or a load clears them anyway); PutBack hands them back, so it is for
// once. What editors set on the envelopes themselves (their flags) is not kept. Not for the audio
// thread.
class YGeneratorSettingsBackup {
 public:
  explicit YGeneratorSettingsBackup(YSignalGenerator& generator);
  // The applied settings under the generator's lock; the table is the caller's to render.
  void PutBack(YSignalGenerator& generator);

 private:
  // Calls copy(kept, live) for each plain setting and the field of the generator it keeps, so that
  // taking and putting back go through one list.
  template <class Copy>
  void EachPlainSetting(YSignalGenerator& generator, Copy copy);

  YSignalGenerator::CustomShape custom;
  YSignalGenerator::ShapeSettings edited;
  YSignalGenerator::ShapeSettings applied;
  YSignalGenerator::HarmonicSettings editedHarmonics;
  YSignalGenerator::HarmonicSettings appliedHarmonics;
  YString sampleFilePath;
  float sampleMagnitudes[YSignalGenerator::kMaxHarmonics];
  float samplePhases[YSignalGenerator::kMaxHarmonics];
  std::int32_t mode;
  bool normalize;
  bool invert;
  bool interpolateShapeChanges;
  bool interpolate10;
  bool assignable;
  bool harmonicsDirty;
  bool editedHarmonicsDirty;
  bool showHighlight;
  std::int32_t count;
  std::int64_t seed;
  double samplePosition;
  double sampleAveraging;
  std::int32_t detectionMode;
  bool sampleAvailable;
  YSampleBuffer analysisSample;
  YSampleBuffer analysisResultSample;
};
