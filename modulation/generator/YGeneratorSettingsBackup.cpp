/*
 * Copies a generator's settings aside on construction and writes them back in PutBack. The plain
 * settings run through one shared list, EachPlainSetting, whose callback decides the direction;
 * the custom shape and the edited and applied structs are handled separately. The analysis samples
 * are moved out of the generator and later moved back.
 */
#include "modulation/generator/YGeneratorSettingsBackup.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "foundation/threads/YLocker.h"

namespace {

// The kept points and settings; what editors set on the envelope itself (its flags) stays.
void Put(YEnvelope& envelope, const YEnvelope& kept) {
  // Held across Assign and set again afterwards, so the live flags survive whatever Assign does to
  // them.
  const std::uint8_t flags = envelope.Flags;
  const bool assignable = envelope.Assignable;
  envelope.Assign(kept);
  envelope.Flags = flags;
  envelope.Assignable = assignable;
}

// A plain setting, or a flag the generator keeps atomic, either way.
template <class To, class From>
void CopyInto(To& to, const From& from) {
  to = from;
}

// Built-in arrays cannot be assigned, so this more specialised overload is chosen for them and
// copies element by element.
template <class T, std::size_t N>
void CopyInto(T (&to)[N], const T (&from)[N]) {
  std::copy(std::begin(from), std::end(from), to);
}

}  // namespace

template <class Copy>
void YGeneratorSettingsBackup::EachPlainSetting(YSignalGenerator& g, Copy copy) {
  // The kept field comes first in each pair. A setting added here is both taken and put back; one
  // left out is lost when a load fails.
  copy(sampleFilePath, g.SampleFilePath);
  copy(sampleMagnitudes, g.SampleMagnitudes);
  copy(samplePhases, g.SamplePhases);
  copy(mode, g.Mode);
  copy(normalize, g.Normalize);
  copy(invert, g.Invert);
  copy(interpolateShapeChanges, g.InterpolateShapeChanges);
  copy(interpolate10, g.Interpolate10);
  copy(assignable, g.Assignable);
  copy(harmonicsDirty, g.HarmonicsDirty);
  copy(editedHarmonicsDirty, g.EditedHarmonicsDirty);
  copy(count, g.Count);
  copy(seed, g.Seed);
  copy(samplePosition, g.SamplePosition);
  copy(sampleAveraging, g.SampleAveraging);
  copy(detectionMode, g.DetectionMode);
  copy(sampleAvailable, g.SampleAvailable);
}

YGeneratorSettingsBackup::YGeneratorSettingsBackup(YSignalGenerator& g)
    : custom(g.Custom),
      edited(g.Edited),
      applied(g.Applied),
      editedHarmonics(g.EditedHarmonics),
      appliedHarmonics(g.AppliedHarmonics) {
  EachPlainSetting(g, [](auto& kept, auto& live) { CopyInto(kept, live); });
  showHighlight = YSignalGenerator::ShowHighlightPosition.load();
  analysisSample.TakeOver(g.AnalysisSample);
  analysisResultSample.TakeOver(g.AnalysisResultSample);
}

// Custom is restored field by field because assigning it whole would bypass Put and replace the
// envelopes' flags. A new field in CustomShape therefore needs its own line here.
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
    // Held just for the two applied structs.
    YLocker locker(g.GetLock());
    g.Applied = applied;
    g.AppliedHarmonics = appliedHarmonics;
  }
  // The same list as in the constructor with the copy turned round: kept is now the source.
  EachPlainSetting(g, [](auto& kept, auto& live) { CopyInto(live, kept); });
  YSignalGenerator::ShowHighlightPosition.store(showHighlight);
  g.AnalysisSample.TakeOver(analysisSample);
  g.AnalysisResultSample.TakeOver(analysisResultSample);
}
