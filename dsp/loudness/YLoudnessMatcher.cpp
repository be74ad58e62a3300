/*
 * Measures the mean power of a plug-in's input and output and turns their ratio into a ramped
 * gain. Setup sizes the averages and clears the memories; for a block, MeasureInput or
 * SetInputMean settles the input mean, then ApplyGain measures the output and derives the gain
 * from both. The two measuring paths share MeasurePower and PushPower but keep separate filter
 * states and averages. The output is measured before it is scaled, so the gain does not feed back
 * into its own measurement. A rejected block leaves averages, gain and hold-off as they were.
 */
#include "dsp/loudness/YLoudnessMatcher.h"

#include <algorithm>
#include <cmath>

#include "dsp/filters/SectionStep.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/loudness/LoudnessWeighting.h"
#include "foundation/math/Rounding.h"
#include "platform/vector/PlatformVector.h"

namespace {

// Two channels' samples, one per lane.
typedef double Lanes __attribute__((vector_size(16)));

// The two weighting sections on two channels at once, lane by lane the direct form of
// section::SectionStep with its input and output guards, so each lane gives the per-sample
// chain's samples. The memories live in locals for the loop so that they stay in registers.
class ChannelPairCascade {
 public:
  // Both lanes share the coefficients, while the memories differ by channel: for section 1, lane 0
  // loads states[1] and lane 1 loads states[3].
  ChannelPairCascade(const YFilterSection* sections, const YFilterSectionState* states) {
    for (int k = 0; k < 2; ++k) {
      const YFilterSection& d = sections[k];
      b0[k] = Lanes{d.b0, d.b0};
      b1[k] = Lanes{d.b1, d.b1};
      b2[k] = Lanes{d.b2, d.b2};
      c1[k] = Lanes{d.c1, d.c1};
      c2[k] = Lanes{d.c2, d.c2};
      // states: channel 0's sections, then channel 1's.
      x1[k] = Lanes{states[k].x1, states[2 + k].x1};
      x2[k] = Lanes{states[k].x2, states[2 + k].x2};
      y1[k] = Lanes{states[k].y1, states[2 + k].y1};
      y2[k] = Lanes{states[k].y2, states[2 + k].y2};
    }
  }

  Lanes Step(Lanes input) {
    const Lanes zero = {0.0, 0.0};
    // x − x is 0 only for a finite x.
    Lanes x = (input - input) == zero ? input : zero;
    for (int k = 0; k < 2; ++k) {
      // The feedback terms are added, so c1 and c2 already carry their sign.
      Lanes y = b0[k] * x + b1[k] * x1[k] + b2[k] * x2[k] + c2[k] * y2[k] + c1[k] * y1[k];
      // The guard is a branch that is almost never taken, so it stays off the feedback path.
      const auto within = (y <= kLimit) & (y >= -kLimit);
      // A NaN fails both comparisons, so it takes this branch as well.
      if (!(within[0] & within[1])) y = Limit(y);
      // The older memory has to take the previous value before the newer one is overwritten.
      x2[k] = x1[k];
      x1[k] = x;
      y2[k] = y1[k];
      y1[k] = y;
      // The limited output of the shelf is the input of the high-pass.
      x = y;
    }
    return x;
  }

  void Store(YFilterSectionState* states) const {
    for (int k = 0; k < 2; ++k) {
      // The initialiser is positional, so y1, x1, y2, x2 has to follow the field order of
      // YFilterSectionState.
      for (int lane = 0; lane < 2; ++lane) states[2 * lane + k] = {y1[k][lane], x1[k][lane], y2[k][lane], x2[k][lane]};
    }
  }

 private:
  static constexpr Lanes kLimit = {section::OutputLimit, section::OutputLimit};

  static Lanes Limit(Lanes y) { return Lanes{section::Limit(y[0]), section::Limit(y[1])}; }

  Lanes b0[2], b1[2], b2[2], c1[2], c2[2];
  Lanes x1[2], x2[2], y1[2], y2[2];
};

double MeanOf(const YMovingAverage& average) { return average.GetSum() * (1.0 / average.GetLength()); }

}  // namespace

YLoudnessMatcher::YLoudnessMatcher() = default;

std::int32_t YLoudnessMatcher::Setup(std::int32_t channels, double rate) {
  sampleRate = rate;
  channelCount = std::max(channels, 0);
  // The window is in samples: 0.4 s at 48000 Hz gives 19200.
  inputAverage.SetLength(averagingTime * rate);
  inputAverage.Reset();
  outputAverage.SetLength(averagingTime * rate);
  outputAverage.Reset();
  if (kWeighting) {
    DesignLoudnessWeighting(sections, rate);
    inputStates.assign(static_cast<std::size_t>(channelCount) * kSectionCount, YFilterSectionState{});
    outputStates.assign(static_cast<std::size_t>(channelCount) * kSectionCount, YFilterSectionState{});
  }
  if (delay > 0) {
    delayLines = std::make_unique<YDelayLine[]>(static_cast<std::size_t>(channelCount));
    delayLineCount = channelCount;
    for (std::int32_t c = 0; c < channelCount; ++c) delayLines[c].SetLength(delay);
  }
  gain = 0.0;
  // At 48000 Hz this is 96000 samples; a negative rate gives no hold-off.
  holdOff = std::max(TruncateToInt32(2.0 * rate), 0);
  inputMeanOverride = -1.0;
  return holdOff;
}

// One null pointer among the measured channels rejects the whole block, so filter memories and
// averages never advance for some channels only.
std::int32_t YLoudnessMatcher::UsableChannels(const float* const* channels, std::int32_t count,
                                              std::int32_t channelsGiven) const {
  if (channels == nullptr || count <= 0 || channelsGiven < 1) return 0;
  const std::int32_t n = std::min(channelsGiven, channelCount);
  // Setup sizes the states only with kWeighting on, so switching it on later measures nothing
  // until the next Setup. The output states get the same size there, so one check serves both.
  if (kWeighting && inputStates.size() < static_cast<std::size_t>(n) * kSectionCount) return 0;
  for (std::int32_t c = 0; c < n; ++c) {
    if (channels[c] == nullptr) return 0;
  }
  return n;
}

void YLoudnessMatcher::MeasurePower(const float* const* channels, std::int32_t offset, std::int32_t count,
                                    std::int32_t n, YFilterSectionState* states, bool delayed, float* power,
                                    float (*scratch)[kChunk]) {
  // Two channels at a time in one pass per sample: their four section recurrences are independent,
  // so they overlap where one channel after the other would wait on each sample's feedback.
  for (std::int32_t c = 0; c < n; c += 2) {
    // With three channels the passes have widths 2 and 1, and the last one takes the
    // single-channel branches below.
    const std::int32_t width = std::min<std::int32_t>(2, n - c);
    const float* x[2];
    for (std::int32_t k = 0; k < width; ++k) {
      x[k] = channels[c + k] + offset;
      if (delayed) {
        // Both channels of a pair are read together afterwards, so each needs its own scratch row.
        delayLines[c + k].Process(x[k], scratch[k], count);
        x[k] = scratch[k];
      }
    }
    YFilterSectionState* const s = states + kSectionCount * c;
    // The first pass overwrites power and later ones add to it, so the caller need not clear the
    // buffer.
    const bool first = c == 0;
    if (width == 2 && kWeighting) {
      ChannelPairCascade cascade(sections, s);
      for (std::int32_t i = 0; i < count; ++i) {
        const Lanes y = cascade.Step(Lanes{x[0][i], x[1][i]});
        const float u = static_cast<float>(y[0]);
        const float v = static_cast<float>(y[1]);
        float p = first ? u * u : power[i] + u * u;
        // Adding the squares one after the other keeps the float rounding of two single-channel
        // passes.
        p += v * v;
        power[i] = p;
      }
      cascade.Store(s);
    } else if (width == 2) {
      for (std::int32_t i = 0; i < count; ++i) {
        const float u = x[0][i];
        const float v = x[1][i];
        float p = first ? u * u : power[i] + u * u;
        p += v * v;
        power[i] = p;
      }
    } else if (kWeighting) {
      YFilterSectionState shelf = s[0];
      YFilterSectionState highPass = s[1];
      for (std::int32_t i = 0; i < count; ++i) {
        const float u = static_cast<float>(
            section::SectionStep(sections[1], highPass, section::SectionStep(sections[0], shelf, x[0][i])));
        power[i] = first ? u * u : power[i] + u * u;
      }
      s[0] = shelf;
      s[1] = highPass;
    } else {
      for (std::int32_t i = 0; i < count; ++i) {
        const float u = x[0][i];
        power[i] = first ? u * u : power[i] + u * u;
      }
    }
  }
}

void YLoudnessMatcher::PushPower(YMovingAverage& average, float* power, std::int32_t count, std::int32_t n) {
  // Callers return early when n is 0, so the division is defined.
  const float scale = 1.0f / static_cast<float>(n);
  for (std::int32_t i = 0; i < count; ++i) {
    const float p = power[i] * scale;
    power[i] = std::isfinite(p) ? p : 0.0f;
  }
  average.Push(power, count);
}

void YLoudnessMatcher::MeasureInput(const float* const* inputs, std::int32_t count, std::int32_t channels) {
  const std::int32_t n = UsableChannels(inputs, count, channels);
  if (n == 0) return;
  // Cleared only after the block is accepted, so a bad call keeps the mean given by SetInputMean.
  inputMeanOverride = -1.0;
  // A delay set after a Setup without one finds no lines, and the input is then measured
  // undelayed.
  const bool delayed = delay > 0 && delayLineCount >= n;
  float power[kChunk];
  float scratch[2][kChunk];
  // Pieces of a block run through the same filter and delay memory as the whole block would.
  for (std::int32_t offset = 0; offset < count; offset += kChunk) {
    const std::int32_t length = std::min(kChunk, count - offset);
    MeasurePower(inputs, offset, length, n, inputStates.data(), delayed, power, scratch);
    PushPower(inputAverage, power, length, n);
  }
}

// Clamping at 0 matters because a negative override means that the measured average is used.
void YLoudnessMatcher::SetInputMean(double power) { inputMeanOverride = std::isfinite(power) ? std::max(power, 0.0) : 0.0; }

void YLoudnessMatcher::ApplyGain(float* const* outputs, std::int32_t count, std::int32_t channels) {
  const std::int32_t n = UsableChannels(outputs, count, channels);
  if (n == 0) return;
  float power[kChunk];
  for (std::int32_t offset = 0; offset < count; offset += kChunk) {
    const std::int32_t length = std::min(kChunk, count - offset);
    MeasurePower(outputs, offset, length, n, outputStates.data(), false, power, nullptr);
    PushPower(outputAverage, power, length, n);
  }
  const double a = inputMeanOverride >= 0.0 ? inputMeanOverride : std::max(MeanOf(inputAverage), 0.0);
  const double b = std::max(MeanOf(outputAverage), 0.0);
  // Powers become an amplitude ratio through the root: means of 0.04 and 0.01 give a gain of 2. A
  // nearly silent output would blow the ratio up, so it gets unity instead.
  double target = b < 1e-10 ? 1.0 : std::sqrt(a / b);
  target = std::max(std::min(target, 100.0), 0.01);
  if (holdOff > 0) {
    // The cap is applied before the count-down, so the block in which the hold-off ends is still
    // held to 1 throughout.
    target = std::min(target, 1.0);
    holdOff = std::max(holdOff - count, 0);
  }
  // UsableChannels has ruled out a count of 0. From gain 0 to target 1 over 512 samples the step
  // is 1/512.
  const float step = static_cast<float>((target - gain) / count);
  const float start = static_cast<float>(gain);
  // This runs over the given channels, not just the n measured ones, so extra channels get the
  // same gain; their pointers were not checked, hence the null test.
  for (std::int32_t c = 0; c < channels; ++c) {
    float* channel = outputs[c];
    if (channel == nullptr) continue;
    if (std::fabs(step) >= 1e-10f) {
      SimdKernelTable::Get<KernelSlot::RampGainFloat>()(channel, channel, count, start, step);
    } else if (std::fabs(start - 1.0f) >= 1e-10f) {
      platform::VectorMultiplyConstantInPlace(start, channel, count);
    }
  }
  // The next block's ramp starts where this one was heading, which avoids a jump at the boundary.
  gain = target;
}

// Chooses the mean by the same rule as ApplyGain, so it reports the value the gain is derived
// from.
double YLoudnessMatcher::GetInputMean() const {
  return inputMeanOverride >= 0.0 ? inputMeanOverride : std::max(MeanOf(inputAverage), 0.0);
}

double YLoudnessMatcher::GetOutputMean() const { return std::max(MeanOf(outputAverage), 0.0); }
