/*
 * Turns the first channel of a supplied buffer into one period of kLength samples, which
 * RenderShape later mixes into its table. The resampling goes through an atomic pointer, so it can
 * be exchanged at run time, and null restores the linear one. Loading and clearing both end by
 * marking the harmonics dirty and posting the change.
 */
#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "dsp/primitives/ResampleArrayLinear.h"
#include "foundation/system/YException.h"
#include "modulation/generator/YSignalGenerator.h"

namespace {

void ResampleLinear(const float* source, std::int32_t frames, float* destination, std::int32_t length) {
  // ResampleArrayLinear works in place, so its array must hold the longer of both lengths:
  // destination does when growing, a copy of the source when shrinking.
  if (frames <= length) {
    std::copy(source, source + frames, destination);
    ResampleArrayLinear(destination, frames, length);
    if (frames == 1) std::fill(destination, destination + length, source[0]);
    return;
  }
  std::vector<float> work(source, source + frames);
  ResampleArrayLinear(work.data(), frames, length);
  std::copy(work.begin(), work.begin() + length, destination);
}

std::atomic<YSignalGenerator::Resampler> resampler{&ResampleLinear};

}  // namespace

void YSignalGenerator::SetResampler(Resampler newResampler) {
  resampler.store(newResampler != nullptr ? newResampler : &ResampleLinear);
}

void YSignalGenerator::LoadCustomSample(const YSampleBuffer& sample) {
  const std::int32_t frames = sample.GetLength();
  if (frames < 1 || sample.GetChannelCount() < 1 || sample.GetChannel(0) == nullptr) {
    throw YException(YString::Literal("The specified sample is empty."));
  }
  std::vector<float> period(kLength);
  resampler.load()(sample.GetChannel(0), frames, period.data(), kLength);
  float peak = 0.0f;
  for (float& v : period) {
    if (!std::isfinite(v)) v = 0.0f;
    peak = std::max(peak, std::fabs(v));
  }
  // A peak of 4 is divided out, while a peak of 0.25 keeps its level.
  if (peak > 1.0f) {
    for (float& v : period) v /= peak;
  }
  std::copy(period.begin(), period.end(), Custom.Sample);
  Custom.SamplePresent = true;
  MarkHarmonicsDirty(false);
  PostSettingsChanged();
}

void YSignalGenerator::ClearCustomSample() {
  Custom.SamplePresent = false;
  MarkHarmonicsDirty(false);
  PostSettingsChanged();
}
