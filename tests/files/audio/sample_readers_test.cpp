// What the WAV and YAF readers make of the values and layouts at the edges of their formats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/audio/AudioFixtures.h"
#include "files/audio/ConvertInterleavedSamples.h"
#include "files/audio/WaveReader.h"
#include "files/audio/YafReader.h"
#include "support/ExpectException.h"

namespace {

// Feeds small hand-made byte strings to the WAV and YAF readers and to ConvertInterleavedSamples,
// and compares the floats exactly. The values sit at the ends of each integer range, where the
// choice of divisor and the rounding show. Other cases cover chunk layouts, missing sample data,
// cut frames and refused bit depths.
TEST(WaveReader, EightBitSamplesAreCentredOn128) {
  YSampleBuffer buffer;
  ReadBytes(buffer, PcmWave(1, 8, std::string("\x00\x80\xFF\x7F", 4)), ReadWaveSamples);
  ASSERT_EQ(buffer.GetLength(), 4);
  EXPECT_EQ(buffer.GetChannel(0)[0], -1.0f);
  EXPECT_EQ(buffer.GetChannel(0)[1], 0.0f);
  EXPECT_EQ(buffer.GetChannel(0)[2], 127.0f / 128.0f);
  EXPECT_EQ(buffer.GetChannel(0)[3], -1.0f / 128.0f);
  EXPECT_EQ(buffer.GetBitsPerSample(), 8);
  EXPECT_FALSE(buffer.IsFloatSource());
}

TEST(WaveReader, SkipsOddChunksWithTheirPadAndLongFormatChunks) {
  // The extra bytes lengthen the fmt chunk, which the reader must step over by its declared size.
  // The three-byte LIST chunk ahead of it needs a pad byte, and missing that would put every later
  // chunk header off by one.
  for (const std::string& extra : {std::string(), std::string(2, '\0'), std::string(24, '\0')}) {
    const std::string file = WaveFile(RiffChunk("LIST", "odd") + RiffChunk("fmt ", FormatContent(1, 2, 96000, 16) + extra) +
                                      RiffChunk("fact", Little32(2)) + RiffChunk("data", Little16(0x8000) + Little16(32767) +
                                                                                             Little16(1) + Little16(0)));
    YSampleBuffer buffer;
    ReadBytes(buffer, file, ReadWaveSamples);
    ASSERT_EQ(buffer.GetChannelCount(), 2) << extra.size();
    ASSERT_EQ(buffer.GetLength(), 2);
    EXPECT_EQ(buffer.GetSampleRate(), 96000.0);
    // -32768 lands slightly below -1.
    EXPECT_EQ(buffer.GetChannel(0)[0], -32768 * 3.0518509e-05f);
    EXPECT_LT(buffer.GetChannel(0)[0], -1.0f);
    EXPECT_EQ(buffer.GetChannel(1)[0], 32767 * 3.0518509e-05f);
    EXPECT_EQ(buffer.GetChannel(0)[1], 3.0518509e-05f);
  }
}

// No chunks at all, a format without data, and a format followed by an unrelated chunk: each
// empties the marked buffer and raises nothing.
TEST(WaveReader, AFileWithoutSampleDataLoadsEmpty) {
  for (const std::string& file :
       {WaveFile(""), WaveFile(RiffChunk("fmt ", FormatContent(3, 2, 44100, 32))),
        WaveFile(RiffChunk("fmt ", FormatContent(1, 1, 44100, 16)) + RiffChunk("LIST", "abcd"))}) {
    YSampleBuffer buffer;
    MarkBuffer(buffer);
    ReadBytes(buffer, file, ReadWaveSamples);
    EXPECT_EQ(buffer.GetChannelCount(), 0);
    EXPECT_EQ(buffer.GetLength(), 0);
  }
}

TEST(WaveReader, ATrailingPartialFrameIsIgnored) {
  YSampleBuffer buffer;
  // A frame is 2 × 3 = 6 bytes, so 22 bytes give three frames. The four left over hold a whole
  // left sample, which must not start a fourth frame.
  ReadBytes(buffer, PcmWave(2, 24, std::string(6 * 3 + 4, '\x10')), ReadWaveSamples);
  EXPECT_EQ(buffer.GetLength(), 3);
  EXPECT_EQ(buffer.GetChannel(1)[2], 0x101010 * 1.1920930e-07f);
}

TEST(ConvertInterleavedSamples, SkippedChannelsArePassedOverAndDepthsChecked) {
  const std::string frames = Little16(100) + Little16(200) + Little16(300) + Little16(400) + Little16(500) + Little16(600);
  YSampleBuffer buffer;
  // Each frame is two kept samples and one passed over after them: (100, 200, skipped 300), then
  // (400, 500, skipped 600).
  ConvertInterleavedSamples(buffer, frames.data(), static_cast<std::int64_t>(frames.size()), 16, 2, false, 1, 0);
  ASSERT_EQ(buffer.GetChannelCount(), 2);
  ASSERT_EQ(buffer.GetLength(), 2);
  EXPECT_EQ(buffer.GetChannel(0)[1], 400 * 3.0518509e-05f);
  EXPECT_EQ(buffer.GetChannel(1)[1], 500 * 3.0518509e-05f);
  for (const int bits : {0, 12, 20, 48}) {
    ExpectYException([&] { ConvertInterleavedSamples(buffer, frames.data(), 12, bits, 1, false, 0, 0); },
                     "Invalid source bitrate.");
  }
  // The refused calls asked for one channel; the two frames loaded before are still there, so the
  // depth is checked before the buffer is resized.
  EXPECT_EQ(buffer.GetLength(), 2);
}

TEST(ConvertInterleavedSamples, WideSamplesFollowTheirRules) {
  // Doubles are limited to ±100 on the way to float. Without the limit 1e300 would not fit a float
  // at all.
  const double doubles[] = {0.5, -250.0, 1e300, 0.1};
  YSampleBuffer buffer;
  ConvertInterleavedSamples(buffer, doubles, sizeof doubles, 64, 1, true, 0, 0);
  ASSERT_EQ(buffer.GetLength(), 4);
  EXPECT_EQ(buffer.GetChannel(0)[0], 0.5f);
  EXPECT_EQ(buffer.GetChannel(0)[1], -100.0f);
  EXPECT_EQ(buffer.GetChannel(0)[2], 100.0f);
  EXPECT_EQ(buffer.GetChannel(0)[3], 0.1f);
  const std::int64_t integers[] = {INT64_MAX, INT64_MIN, std::int64_t{1} << 62};
  ConvertInterleavedSamples(buffer, integers, sizeof integers, 64, 1, false, 0, 0);
  EXPECT_EQ(buffer.GetChannel(0)[0], 1.0f);
  EXPECT_EQ(buffer.GetChannel(0)[1], -1.0f);
  EXPECT_EQ(buffer.GetChannel(0)[2], 0.5f);
  // The smallest int is written as a subtraction because 2147483648 itself does not fit an int.
  const std::int32_t words[] = {2147483647, -2147483647 - 1};
  ConvertInterleavedSamples(buffer, words, sizeof words, 32, 1, false, 0, 0);
  EXPECT_EQ(buffer.GetChannel(0)[0], 1.0f);
  EXPECT_EQ(buffer.GetChannel(0)[1], static_cast<float>(-2147483648.0 / 2147483647.0));
}

TEST(YafReader, ReadsPlanarSamplesTimesTheScale) {
  for (const float scale : {1.0f, 2.0f}) {
    YSampleBuffer buffer;
    // Planar means one channel after the other: the first two values are channel 0, the last two
    // channel 1. With scale 2 the value 1073741824, half of full scale, becomes 1.0.
    ReadBytes(buffer, YafFile(32000, 2, 2, scale, {2147483647, -2147483647 - 1, 0, 1073741824}), ReadYafSamples);
    ASSERT_EQ(buffer.GetChannelCount(), 2);
    ASSERT_EQ(buffer.GetLength(), 2);
    EXPECT_EQ(buffer.GetSampleRate(), 32000.0);
    EXPECT_EQ(buffer.GetScale(), scale);
    EXPECT_EQ(buffer.GetBitsPerSample(), 32);
    const double factor = scale * (1.0 / 2147483647.0);
    EXPECT_EQ(buffer.GetChannel(0)[0], scale);
    EXPECT_EQ(buffer.GetChannel(0)[1], static_cast<float>(-2147483648.0 * factor));
    EXPECT_EQ(buffer.GetChannel(1)[0], 0.0f);
    EXPECT_EQ(buffer.GetChannel(1)[1], static_cast<float>(1073741824.0 * factor));
  }
}

}  // namespace
