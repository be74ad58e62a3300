#pragma once

// Audio files come from users: any bytes must load or raise a YException. A failed load leaves the
// buffer it was read into as it was; a buffer that loaded holds channels of its length with their
// zero guard samples, at a rate that can divide.
#include <cmath>
#include <cstdint>

#include "dsp/samples/YSampleBuffer.h"
#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/YException.h"
#include "tests/fuzz/FuzzCheck.h"

template <typename Reader>
void FuzzAudioReader(const std::uint8_t* data, std::size_t size, Reader reader) {
  YSampleBuffer buffer;
  buffer.SetSampleRate(12345.0);
  buffer.Allocate(1, 2);
  buffer.GetChannel(0)[0] = 0.5f;
  buffer.GetChannel(0)[1] = -0.5f;
  YMemoryStream stream;
  stream.Attach(data, static_cast<std::int64_t>(size));
  try {
    reader(buffer, stream);
  } catch (const YException&) {
    FuzzCheck(buffer.GetChannelCount() == 1 && buffer.GetLength() == 2 && buffer.GetSampleRate() == 12345.0);
    FuzzCheck(buffer.GetChannel(0)[0] == 0.5f && buffer.GetChannel(0)[1] == -0.5f);
    return;
  }
  FuzzCheck(buffer.GetChannelCount() >= 0 && buffer.GetLength() >= 0);
  if (buffer.GetChannelCount() > 0) FuzzCheck(std::isfinite(buffer.GetSampleRate()) && buffer.GetSampleRate() > 0.0);
  for (std::int32_t channel = 0; channel < buffer.GetChannelCount(); ++channel) {
    const float* samples = buffer.GetChannel(channel);
    FuzzCheck(samples[-1] == 0.0f && samples[buffer.GetLength()] == 0.0f && samples[buffer.GetLength() + 2] == 0.0f);
    // Every sample is read once, so the sanitizers see the whole channel.
    for (std::int32_t i = 0; i < buffer.GetLength(); ++i) FuzzCheck(!std::isnan(samples[i]));
  }
}
