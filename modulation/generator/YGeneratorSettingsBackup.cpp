#include "modulation/generator/YGeneratorSettingsBackup.h"

#include <algorithm>
#include <iterator>

#include "foundation/threads/YLocker.h"

namespace {

// The kept points and settings; what editors set on the envelope itself (its flags) stays.
void Put(YEnvelope& envelope, const YEnvelope& kept) {
  const std::uint8_t flags = envelope.Flags;
  const bool assignable = envelope.Assignable;
  envelope.Assign(kept);
  envelope.Flags = flags;
  envelope.Assignable = assignable;
}

}  // namespace

YGeneratorSettingsBackup::YGeneratorSettingsBackup(YSignalGenerator& g)
    : custom(g.Custom),
      edited(g.Edited),
      applied(g.Applied),
      editedHarmonics(g.EditedHarmonics),
      appliedHarmonics(g.AppliedHarmonics),
      sampleFilePath(g.SampleFilePath) {
  std::copy(std::begin(g.SampleMagnitudes), std::end(g.SampleMagnitudes), sampleMagnitudes);
  std::copy(std::begin(g.SamplePhases), std::end(g.SamplePhases), samplePhases);
  mode = g.Mode;
  normalize = g.Normalize;
  invert = g.Invert;
  interpolateShapeChanges = g.InterpolateShapeChanges;
  interpolate10 = g.Interpolate10;
  assignable = g.Assignable;
  harmonicsDirty = g.HarmonicsDirty;
  editedHarmonicsDirty = g.EditedHarmonicsDirty;
  showHighlight = YSignalGenerator::ShowHighlightPosition.load();
  count = g.Count;
  seed = g.Seed;
  samplePosition = g.SamplePosition;
  sampleAveraging = g.SampleAveraging;
  detectionMode = g.DetectionMode;
  sampleAvailable = g.SampleAvailable;
  analysisSample.TakeOver(g.AnalysisSample);
  analysisResultSample.TakeOver(g.AnalysisResultSample);
}

void YGeneratorSettingsBackup::PutBack(YSignalGenerator& g) {
  YSignalGenerator::CustomShape& c = g.Custom;
  Put(c.Envelope, custom.Envelope);
  c.SamplePresent = custom.SamplePresent;
  std::copy(std::begin(custom.Sample), std::end(custom.Sample), c.Sample);
  c.StepItemCount = custom.StepItemCount;
  std::copy(std::begin(custom.StepTypes), std::end(custom.StepTypes), c.StepTypes);
  c.StepBaseLowest = custom.StepBaseLowest;
  c.StepQuantization = custom.StepQuantization;
  c.Fundamental = custom.Fundamental;
  c.TransformEnable = custom.TransformEnable;
  c.AmplitudeTransformEnable = custom.AmplitudeTransformEnable;
  Put(c.Transform, custom.Transform);
  Put(c.AmplitudeTransform, custom.AmplitudeTransform);
  g.Edited = edited;
  g.EditedHarmonics = editedHarmonics;
  {
    YLocker locker(g.GetLock());
    g.Applied = applied;
    g.AppliedHarmonics = appliedHarmonics;
  }
  g.SampleFilePath = sampleFilePath;
  std::copy(std::begin(sampleMagnitudes), std::end(sampleMagnitudes), g.SampleMagnitudes);
  std::copy(std::begin(samplePhases), std::end(samplePhases), g.SamplePhases);
  g.Mode = mode;
  g.Normalize = normalize;
  g.Invert = invert;
  g.InterpolateShapeChanges = interpolateShapeChanges;
  g.Interpolate10 = interpolate10;
  g.Assignable = assignable;
  g.HarmonicsDirty = harmonicsDirty;
  g.EditedHarmonicsDirty = editedHarmonicsDirty;
  YSignalGenerator::ShowHighlightPosition.store(showHighlight);
  g.Count = count;
  g.Seed = seed;
  g.SamplePosition = samplePosition;
  g.SampleAveraging = sampleAveraging;
  g.DetectionMode = detectionMode;
  g.SampleAvailable = sampleAvailable;
  g.AnalysisSample.TakeOver(analysisSample);
  g.AnalysisResultSample.TakeOver(analysisResultSample);
}
