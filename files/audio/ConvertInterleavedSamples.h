#pragma once

#include <cstdint>

class YSampleBuffer;

// How one-byte samples are stored: WAV's unsigned bytes around 128, AIFF's signed bytes.
enum class ByteSamples : std::uint8_t { Unsigned, Signed };

// Raises "Invalid source bitrate." (code 0) for a depth other than 8, 16, 24, 32 or 64.
void CheckSourceBits(std::int32_t bitsPerSample);

// Converts interleaved little-endian frames into the buffer's float channels. Each frame holds
// `channels` samples that are kept, then skippedChannels that are passed over; a trailing partial
// frame is ignored. With startFrame 0 or less the buffer is first shaped to channels x the whole
// frames of the data; otherwise the frames land from startFrame on, as far as the buffer reaches.
//   8 bits: unsigned (u - 128) / 128, signed s / 127;  16: s / 32767;  24: s / 8388607;
//   32: integer s / 2147483647, float copied;  64: integer s / 2^63, float rounded and clamped to
//   +-100. A float that is not a number becomes 0, and a 32-bit infinity too.
void ConvertInterleavedSamples(YSampleBuffer& buffer, const void* data, std::int64_t byteCount,
                               std::int32_t bitsPerSample, std::int32_t channels, bool isFloat,
                               std::int32_t skippedChannels, std::int32_t startFrame,
                               ByteSamples byteSamples = ByteSamples::Unsigned);
// The same into the buffer as it is, from startFrame on: readers that convert block by block.
void ConvertInterleavedFrames(YSampleBuffer& buffer, const void* data, std::int64_t byteCount,
                              std::int32_t bitsPerSample, std::int32_t channels, bool isFloat,
                              std::int32_t skippedChannels, std::int32_t startFrame,
                              ByteSamples byteSamples = ByteSamples::Unsigned);
