#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dsp/delay/YDelayLine.h"
#include "dsp/filters/YFilterSection.h"
#include "dsp/primitives/YMovingAverage.h"

// Keeps the loudness of a plug-in's output equal to that of its input: both sides are K-weighted
// (a +4 dB shelf above 1.5 kHz and a 38 Hz high-pass, as in ITU-R BS.1770), squared, averaged
// over averagingTime, and the output is scaled by the square root of the ratio of the two means,
// ramped linearly across each block. The input is delayed by the plug-in's latency so that both
// means describe the same audio. For two seconds after a set-up the gain may not exceed 1.
class YLoudnessMatcher {
 public:
  YLoudnessMatcher();
  YLoudnessMatcher(const YLoudnessMatcher&) = delete;
  YLoudnessMatcher& operator=(const YLoudnessMatcher&) = delete;

  // Restarts both means, the filter memory, the delay lines and the gain (from 0, so the first
  // block fades in) for channels at sampleRate; returns the hold-off in samples.
  std::int32_t Setup(std::int32_t channels, double sampleRate);
  // Feeds one input block (channel pointers) into the input mean.
  void MeasureInput(const float* const* inputs, std::int32_t count, std::int32_t channels);
  // For a plug-in without inputs: the input mean reads as this power until the next measured block
  // or set-up.
  void SetInputMean(double power);
  // Feeds one output block into the output mean and scales the channels in place.
  void ApplyGain(float* const* outputs, std::int32_t count, std::int32_t channels);

  double GetGain() const { return gain; }
  std::int32_t GetHoldOff() const { return holdOff; }
  double GetInputMean() const;
  double GetOutputMean() const;
  const YFilterSection* GetSections() const { return sections; }

  // Set by the owner before Setup.
  std::int32_t delay = 0;        // input delay in samples, the plug-in's latency
  double averagingTime = 0.4;    // seconds of both means
  bool kWeighting = true;

 private:
  static constexpr int kSectionCount = 2;
  // Blocks are measured in pieces of this many samples, so the scratch lives on the stack.
  static constexpr std::int32_t kChunk = 1024;

  // power[i] = the sum over the first n channels of their squared (delayed, weighted) samples
  // offset … offset + count − 1; scratch holds two delayed channels and may be null when not delayed.
  void MeasurePower(const float* const* channels, std::int32_t offset, std::int32_t count, std::int32_t n,
                    YFilterSectionState* states, bool delayed, float* power, float (*scratch)[kChunk]);
  // Pushes the mean over n channels of each power (in place) into the average; a power that is not finite (a
  // NaN or an overflow in the signal) enters as silence, so the gain stays finite.
  static void PushPower(YMovingAverage& average, float* power, std::int32_t count, std::int32_t n);
  // The channels a block call measures: 0 for a bad call (no pointers, a null channel, count ≤ 0,
  // channels < 1), else the given channels up to the set-up ones.
  std::int32_t UsableChannels(const float* const* channels, std::int32_t count, std::int32_t channelsGiven) const;

  YMovingAverage inputAverage;
  YMovingAverage outputAverage;
  YFilterSection sections[kSectionCount];  // the shelf, then the high-pass
  std::vector<YFilterSectionState> inputStates;   // kSectionCount per channel
  std::vector<YFilterSectionState> outputStates;
  std::unique_ptr<YDelayLine[]> delayLines;
  std::int32_t delayLineCount = 0;
  std::int32_t holdOff = 0;
  double sampleRate = 0.0;
  std::int32_t channelCount = 0;
  double gain = 0.0;
  double inputMeanOverride = -1.0;  // negative: measured
};
