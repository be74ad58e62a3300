#pragma once

#include "modulation/generator/YCustomSampleCodec.h"

// The signal generators' custom-sample codec over libFLAC: decoding through the FLAC reader,
// stopped at the caller's frame limit; encoding through the FLAC writer as one channel of 24 bits
// at 48000 Hz.
class FlacSampleCodec final : public YCustomSampleCodec {
 public:
  void Decode(YStream& stream, std::int32_t frameLimit, YSampleBuffer& buffer) override;
  bool CanEncode() const override { return true; }
  void Encode(const float* samples, std::int32_t frames, YStream& stream) override;
};

// Installs the process's FlacSampleCodec; runs when the library starts, any number of times.
void InstallFlacSampleCodec();
