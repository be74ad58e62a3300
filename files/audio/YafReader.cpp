/*
 * Checks the 60-byte header against the bytes left in the stream, then reads one channel at a time
 * in blocks and scales the integers to float. The samples gather in a local buffer, and TakeOver
 * passes it on after the last block.
 */
#include "files/audio/YafReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dsp/samples/YSampleBuffer.h"
#include "files/audio/AudioFileErrors.h"
#include "files/audio/ByteOrder.h"
#include "foundation/streams/YStream.h"

namespace {

constexpr std::int64_t kHeaderSize = 60;
constexpr std::int32_t kSamplesPerRead = 4096;

}  // namespace

void ReadYafSamples(YSampleBuffer& buffer, YStream& stream) {
  std::uint8_t header[kHeaderSize];
  if (!ReadWhole(stream, header, kHeaderSize)) ThrowInvalidFileContents("No YAF header found.");
  const auto sampleRate = static_cast<std::int32_t>(LoadLittle32(header + 36));
  const auto channels = static_cast<std::int32_t>(LoadLittle32(header + 40));
  const auto frames = static_cast<std::int32_t>(LoadLittle32(header + 44));
  float scale;
  std::memcpy(&scale, header + 48, sizeof scale);
  if (!HasTag(header, "YAF1") || channels <= 0 || frames <= 0 || sampleRate <= 0) {
    ThrowInvalidFileContents("Invalid YAF header.");
  }
  // Before the allocation: the samples the header promises must be in the file.
  const std::int64_t samples = std::int64_t{channels} * frames;
  // Dividing the bytes left, instead of multiplying the samples by 4, keeps the comparison from
  // overflowing with the largest channel and frame counts.
  if (frames > YSampleBuffer::kMaxFrames || samples > RemainingBytes(stream) / 4 || !std::isfinite(scale)) {
    ThrowInvalidFileContents("Invalid YAF header.");
  }

  YSampleBuffer loaded;
  loaded.SetSampleRate(sampleRate);
  loaded.SetScale(scale);
  loaded.SetBitsPerSample(32);
  loaded.Allocate(channels, frames);
  // Double precision holds every 32-bit integer exactly, which float does not; with scale 1,
  // 1073741824 comes out as 0.5.
  const double factor = static_cast<double>(scale) * (1.0 / 2147483647.0);
  std::int32_t block[kSamplesPerRead];
  for (std::int32_t channel = 0; channel < channels; ++channel) {
    float* samples = loaded.GetChannel(channel);
    // 10000 frames are read as 4096, 4096 and 1808.
    for (std::int32_t done = 0; done < frames;) {
      const std::int32_t count = std::min(frames - done, kSamplesPerRead);
      if (!ReadWhole(stream, block, std::int64_t{count} * 4)) ThrowInvalidFileContents("Could not load samples.");
      for (std::int32_t i = 0; i < count; ++i) samples[done + i] = static_cast<float>(block[i] * factor);
      done += count;
    }
  }
  buffer.TakeOver(loaded);
}
