/*
 * Turns interleaved integer or float samples of several depths into separate float channels.
 * ConvertInterleavedSamples shapes the buffer when the conversion starts at the beginning, then
 * leaves the work to ConvertInterleavedFrames, which block readers can also call directly. That
 * function works out how many frames and channels fit, then either splits stereo 32-bit floats in
 * blocks or runs ConvertChannel once per channel, stepping over the other channels' samples.
 */
#include "files/audio/ConvertInterleavedSamples.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dsp/kernels/SimdKernelTable.h"
#include "dsp/samples/YSampleBuffer.h"
#include "foundation/system/YException.h"

namespace {

// One channel within interleaved data: its first sample, and the distance to its next one in
// bytes, which is a whole frame.
struct Strided {
  const std::uint8_t* first;
  std::int64_t stride;
};

template <typename Integer>
Integer LoadSample(const std::uint8_t* bytes) {
  Integer value;
  // A sample may lie at an odd address, so it is copied rather than read through a cast pointer.
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// Bytes 00 00 80 build 0x80000000, which the shift brings down to -8388608; FF FF FF gives -1.
std::int32_t LoadSample24(const std::uint8_t* bytes) {
  // Sign-extended through the top byte.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) << 8 | static_cast<std::uint32_t>(bytes[1]) << 16 |
                                   static_cast<std::uint32_t>(bytes[2]) << 24) >>
         8;
}

void ScrubNotFinite(float* samples, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    if (!std::isfinite(samples[i])) samples[i] = 0.0f;
  }
}

// The depth must have passed CheckSourceBits, because the default case takes any other value for
// 64.
void ConvertChannel(float* out, Strided in, std::int32_t frames, std::int32_t bits, bool isFloat,
                    ByteSamples byteSamples) {
  const std::uint8_t* p = in.first;
  const std::int64_t stride = in.stride;
  switch (bits) {
    case 8:
      if (byteSamples == ByteSamples::Signed) {
        for (std::int32_t i = 0; i < frames; ++i) out[i] = static_cast<float>(static_cast<std::int8_t>(p[i * stride]));
        // Here 127 becomes 1 and -128 falls slightly below -1.
        SimdKernelTable::Get<KernelSlot::OffsetScaleFloat>()(out, out, frames, 0.0f, 1.0f / 127.0f);
      } else {
        for (std::int32_t i = 0; i < frames; ++i) out[i] = static_cast<float>(p[i * stride]);
        // Byte 0 becomes -1, 128 becomes 0 and 255 becomes 127/128, about 0.992.
        SimdKernelTable::Get<KernelSlot::OffsetScaleFloat>()(out, out, frames, -128.0f, 1.0f / 128.0f);
      }
      break;
    case 16:
      for (std::int32_t i = 0; i < frames; ++i) {
        out[i] = static_cast<float>(LoadSample<std::int16_t>(p + i * stride)) * 3.0518509e-05f;
      }
      break;
    case 24:
      for (std::int32_t i = 0; i < frames; ++i) out[i] = static_cast<float>(LoadSample24(p + i * stride)) * 1.1920930e-07f;
      break;
    case 32:
      if (isFloat) {
        for (std::int32_t i = 0; i < frames; ++i) out[i] = LoadSample<float>(p + i * stride);
        ScrubNotFinite(out, frames);
      } else {
        for (std::int32_t i = 0; i < frames; ++i) {
          // Multiplied in double, since a float cannot hold all 32 bits; the only rounding to
          // float is the last step.
          out[i] = static_cast<float>(LoadSample<std::int32_t>(p + i * stride) * (1.0 / 2147483647.0));
        }
      }
      break;
    default:  // 64
      if (isFloat) {
        for (std::int32_t i = 0; i < frames; ++i) {
          const double value = LoadSample<double>(p + i * stride);
          // NaN is replaced before the clamp; an infinity passes through and the clamp brings it
          // to 100 or -100.
          out[i] = std::isnan(value) ? 0.0f : static_cast<float>(value);
        }
        SimdKernelTable::Get<KernelSlot::ClampFloat>()(out, out, frames, -100.0f, 100.0f);
      } else {
        for (std::int32_t i = 0; i < frames; ++i) {
          out[i] = static_cast<float>(static_cast<double>(LoadSample<std::int64_t>(p + i * stride)) * 0x1p-63);
        }
      }
      break;
  }
}

}  // namespace

void CheckSourceBits(std::int32_t bitsPerSample) {
  if (bitsPerSample != 8 && bitsPerSample != 16 && bitsPerSample != 24 && bitsPerSample != 32 && bitsPerSample != 64) {
    throw YException(YString("Invalid source bitrate."));
  }
}

void ConvertInterleavedSamples(YSampleBuffer& buffer, const void* data, std::int64_t byteCount,
                               std::int32_t bitsPerSample, std::int32_t channels, bool isFloat,
                               std::int32_t skippedChannels, std::int32_t startFrame, ByteSamples byteSamples) {
  CheckSourceBits(bitsPerSample);
  if (startFrame <= 0) {
    const std::int64_t frameBytes = std::int64_t{channels + skippedChannels} * (bitsPerSample / 8);
    // The division drops a partial frame: 1003 bytes of 16-bit stereo are 250 frames of 4 bytes,
    // with 3 bytes ignored. A frame size of 0 gives no frames instead of dividing by zero.
    const std::int64_t dataFrames = frameBytes > 0 && byteCount > 0 ? byteCount / frameBytes : 0;
    // Tested while the count still has 64 bits, as the cast below would cut it.
    if (dataFrames > YSampleBuffer::kMaxFrames) throw YException(YString("Out of memory."));
    buffer.Allocate(channels, static_cast<std::int32_t>(dataFrames));
    startFrame = 0;
  }
  ConvertInterleavedFrames(buffer, data, byteCount, bitsPerSample, channels, isFloat, skippedChannels, startFrame,
                           byteSamples);
}

void ConvertInterleavedFrames(YSampleBuffer& buffer, const void* data, std::int64_t byteCount,
                              std::int32_t bitsPerSample, std::int32_t channels, bool isFloat,
                              std::int32_t skippedChannels, std::int32_t startFrame, ByteSamples byteSamples) {
  CheckSourceBits(bitsPerSample);
  if (channels <= 0 || skippedChannels < 0 || byteCount <= 0 || startFrame < 0) return;
  const std::int32_t sampleBytes = bitsPerSample / 8;
  const std::int64_t frameBytes = std::int64_t{channels + skippedChannels} * sampleBytes;
  const std::int32_t frames = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(byteCount / frameBytes, 0, buffer.GetLength() - std::int64_t{startFrame}));
  // A buffer with fewer channels than the data takes the first ones; frameBytes still spans them
  // all, so the stepping stays right.
  const std::int32_t kept = std::min(channels, buffer.GetChannelCount());
  if (frames <= 0 || kept <= 0) return;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  if (bitsPerSample == 32 && isFloat && skippedChannels == 0 && channels == 2 && kept == 2) {
    float interleaved[1024];
    for (std::int32_t done = 0; done < frames;) {
      const std::int32_t block = std::min(frames - done, 512);
      // A stereo frame is 8 bytes, so 512 frames fill the 1024 floats exactly. The copy also gives
      // the kernel aligned floats whatever the address of the data.
      std::memcpy(interleaved, bytes + std::int64_t{done} * 8, std::size_t(block) * 8);
      float* left = buffer.GetChannel(0) + startFrame + done;
      float* right = buffer.GetChannel(1) + startFrame + done;
      // The kernel's count is in floats, not frames.
      SimdKernelTable::Get<KernelSlot::DeinterleavePairs>()(left, right, interleaved, block * 2);
      ScrubNotFinite(left, block);
      ScrubNotFinite(right, block);
      done += block;
    }
    return;
  }
  for (std::int32_t channel = 0; channel < kept; ++channel) {
    // In 24-bit stereo, channel 1 starts at byte 3 and steps by 6.
    ConvertChannel(buffer.GetChannel(channel) + startFrame, {bytes + std::int64_t{channel} * sampleBytes, frameBytes},
                   frames, bitsPerSample, isFloat, byteSamples);
  }
}
