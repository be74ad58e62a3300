#pragma once

#include <cstdint>

#include "dsp/filters/YFilterSection.h"
#include "dsp/fir/YFIRFilter.h"
#include "dsp/oversampling/YOversamplerChannel.h"

// The plug-in's oversampler: Upsample zero-stuffs a host block to factor × the host rate and
// low-passes it, the processing runs on the up buffer and fills the down buffer, and Downsample
// low-passes that and keeps every factor-th sample. The normal mode filters with ten sections that
// form a 20th-order Butterworth low-pass at 20000 Hz for 44100 Hz (0.4535 × the host rate), run
// by the cascade kernel as five pairs. The high-quality mode filters both ways with one
// linear-phase FIR low-pass at 0.49 × the host rate, run as fast convolution, at the price of its
// latency. The oversampler holds the design; every channel has its own YOversamplerChannel.
// Buffers are sized off the audio thread by SizeChannel, so the block calls never allocate.
class YOversampler {
 public:
  YOversampler();
  YOversampler(const YOversampler&) = delete;
  YOversampler& operator=(const YOversampler&) = delete;

  // Stores the host rate, the factor (1 = off) and the mode and designs again; false, changing
  // nothing, when all three are as they were (the rate within 1e-10). A factor below 1 is taken as 1.
  bool SetRate(double rate, std::int32_t newFactor, bool highQuality);
  // Designs the ten low-pass sections, or in the high-quality mode the FIR, for the stored rate
  // and factor; nothing below factor 2.
  void Design();
  // Clears a channel's filter memory (nothing below factor 2).
  void Reset(YOversamplerChannel& channel) const;
  // Sizes a channel's buffers for blocks of up to hostSamples host-rate samples at the factor, and
  // in the high-quality mode the convolver's queues; again after a SetRate that designed anew.
  void SizeChannel(YOversamplerChannel& channel, std::int32_t hostSamples) const;

  // Host samples of added delay: 0 in the normal mode; in the high-quality mode the delay of the
  // FIR's convolution both ways, in host samples.
  std::int32_t GetLatency() const;
  // The longest host block the owner should pass: 0 below factor 2, else 1024.
  std::int32_t GetBlockSize() const;

  // Fills the up buffer with count × factor high-rate samples (silence for a null input) and
  // zeroes the down buffer for the processing.
  void Upsample(YOversamplerChannel& channel, const float* input, std::int32_t count);
  // Zeroes count × factor samples of the down buffer.
  void PrepareDown(YOversamplerChannel& channel, std::int32_t count) const;
  // Filters the down buffer and writes (or adds, with accumulate) count host-rate samples.
  void Downsample(YOversamplerChannel& channel, float* output, std::int32_t count, bool accumulate);
  // These three cut a count beyond the sized block to it; Downsample zeroes the output beyond it.

  std::int32_t GetFactor() const { return factor; }
  double GetSampleRate() const { return sampleRate; }
  bool IsHighQuality() const { return (flags & kHighQuality) != 0; }
  const YFilterSection* GetSections() const { return sections; }
  const YFIRFilter& GetFIR() const { return fir; }
  std::int32_t GetSectionCount() const { return sectionCount; }

  static constexpr std::uint8_t kFilterDown = 1;   // filter on the way down in the normal mode
  static constexpr std::uint8_t kHighQuality = 2;  // the linear-phase mode

 private:
  // The high-rate samples of count host samples that the channel's buffers can hold.
  std::int32_t HighRateCount(const YOversamplerChannel& channel, std::int32_t count) const;

  YFIRFilter fir;
  YFilterSection sections[YOversamplerChannel::kSectionCount];
  std::int32_t sectionCount = YOversamplerChannel::kSectionCount;
  double sampleRate = 0.0;
  std::int32_t factor = 1;
  std::uint8_t flags = kFilterDown | kHighQuality;
};
