#pragma once

#include "modulation/generator/YCustomSampleCodec.h"

// The signal generators' custom-sample codec over libFLAC: decoding through the FLAC reader,
// stopped at the caller's frame limit. There is no FLAC writer yet, so it reports no encoder and
// settings keep the older raw form.
class FlacSampleCodec final : public YCustomSampleCodec {
 public:
  void Decode(YStream& stream, std::int32_t frameLimit, YSampleBuffer& buffer) override;
};

// Installs the process's FlacSampleCodec; runs when the library starts, any number of times.
void InstallFlacSampleCodec();
