#pragma once

#include <cstdint>

class YSampleBuffer;
class YStream;

// Decodes a whole FLAC stream through libFLAC (MD5 checking on; damaged frames are skipped as the
// library decides). A stream of more than maxFrames frames, of another layout than its stream
// information, or outside 8..64 bits, 11000..9999999 Hz or 1..8 channels raises "Could not load
// FLAC file." (code 0). Depths below 32 bits are lifted to 32 bits before the scaling by
// 1 / 2147483647, so every depth loads at its own level. The buffer changes only on success.
void ReadFlacSamples(YSampleBuffer& buffer, YStream& stream, std::int32_t maxFrames);

// As ReadFlacSamples, but a longer stream is not refused: decoding stops once frameLimit frames are
// in, and the buffer holds those.
void ReadFlacSamplesUpTo(YSampleBuffer& buffer, YStream& stream, std::int32_t frameLimit);

// The name the signal generator's settings use for the same read.
inline void ReadFLAC(YSampleBuffer& buffer, YStream& stream, std::int32_t maxFrames) {
  ReadFlacSamples(buffer, stream, maxFrames);
}
