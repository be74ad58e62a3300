// FLAC files made by the flac tool from WAV files of known integers: every depth must come back as
// exactly those integers lifted to 32 bits, and the reader's limits must hold.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "files/audio/AudioFixtures.h"
#include "files/audio/FlacReader.h"
#include "files/audio/LoadAudioFile.h"
#include "support/ExpectException.h"
#include "support/TemporaryFolder.h"

namespace {

constexpr int kFrames = 5000;

// Interleaved stereo integers of the depth: both extremes, 0, +-1, then noise over the full range.
std::vector<std::int32_t> KnownSamples(int bits) {
  const std::int32_t top = (1 << (bits - 1)) - 1;
  std::vector<std::int32_t> samples = {top, -top - 1, 0, 1, -1, top - 1};
  std::mt19937 random(static_cast<unsigned>(bits));
  std::uniform_int_distribution<std::int32_t> noise(-top - 1, top);
  while (samples.size() < 2 * kFrames) samples.push_back(noise(random));
  return samples;
}

// A WAV of the samples in whole bytes; depths that are not whole bytes sit left-justified in an
// extensible file that names its valid bits, from which flac encodes exactly that depth.
std::string SourceWave(const std::vector<std::int32_t>& samples, int bits, std::uint32_t rate) {
  const int container = (bits + 7) / 8 * 8;
  std::string data;
  for (const std::int32_t sample : samples) {
    const std::string word = Little32(static_cast<std::uint32_t>(sample) << (container - bits));
    data += word.substr(0, static_cast<std::size_t>(container / 8));
  }
  std::string format = ExtensibleFormatContent(1, 2, rate, container);
  format.replace(18, 2, Little16(static_cast<std::uint32_t>(bits)));
  return WaveFile(RiffChunk("fmt ", format) + RiffChunk("data", data));
}

std::string EncodedFlac(const TemporaryFolder& folder, const std::vector<std::int32_t>& samples, int bits,
                        std::uint32_t rate) {
  folder.Write("source.wav", SourceWave(samples, bits, rate));
  RunTool("flac -s -f -o '" + folder.Native("source.flac") + "' '" + folder.Native("source.wav") + "'");
  return folder.Read("source.flac");
}

class FlacDepths : public testing::TestWithParam<int> {};

TEST_P(FlacDepths, EqualsTheSourceIntegersLiftedTo32Bits) {
  const int bits = GetParam();
  TemporaryFolder folder;
  const auto samples = KnownSamples(bits);
  EncodedFlac(folder, samples, bits, 44100);
  YSampleBuffer buffer;
  LoadAudioFile(buffer, folder.Path("source.flac"));
  ASSERT_EQ(buffer.GetChannelCount(), 2);
  ASSERT_EQ(buffer.GetLength(), kFrames);
  EXPECT_EQ(buffer.GetSampleRate(), 44100.0);
  EXPECT_EQ(buffer.GetBitsPerSample(), bits);
  EXPECT_FALSE(buffer.IsFloatSource());
  int mismatches = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const auto expected = static_cast<float>((std::int64_t{samples[i]} << (32 - bits)) * (1.0 / 2147483647.0));
    if (buffer.GetChannel(static_cast<int>(i % 2))[i / 2] != expected && ++mismatches <= 3) {
      ADD_FAILURE() << "sample " << i << " (" << samples[i] << ")";
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// 12 and 20 bits load at full level too, not 2^20 and 2^12 times too quiet.
INSTANTIATE_TEST_SUITE_P(Flac, FlacDepths, testing::Values(12, 16, 20, 24));

class FlacLimits : public testing::Test {
 protected:
  TemporaryFolder folder;
  std::string flac = EncodedFlac(folder, KnownSamples(16), 16, 48000);
};

// The bytes with that frame limit must be refused and leave the buffer as it was.
void ExpectRefused(const std::string& bytes, std::int32_t maxFrames = 2147483647) {
  YSampleBuffer buffer;
  MarkBuffer(buffer);
  ExpectYException(
      [&] {
        ReadBytes(buffer, bytes,
                  [maxFrames](YSampleBuffer& target, YStream& stream) { ReadFlacSamples(target, stream, maxFrames); });
      },
      "Could not load FLAC file.");
  ExpectMarked(buffer);
}

TEST_F(FlacLimits, AFrameLimitOfExactlyTheLengthLoadsAndOneLessFails) {
  YSampleBuffer buffer;
  ReadBytes(buffer, flac, [](YSampleBuffer& target, YStream& stream) { ReadFLAC(target, stream, kFrames); });
  EXPECT_EQ(buffer.GetLength(), kFrames);
  ExpectRefused(flac, kFrames - 1);
}

TEST_F(FlacLimits, RatesBelow11000AreRefused) { ExpectRefused(EncodedFlac(folder, KnownSamples(16), 16, 8000)); }

// The stream information says one channel (it cannot say nine: the field holds 1 to 8) while the
// frames carry two: the reader must stop instead of indexing past either side's arrays.
TEST_F(FlacLimits, FramesOfAnotherLayoutThanTheStreamInformationAreRefused) {
  std::string crafted = flac;
  ASSERT_EQ(crafted.substr(0, 4), "fLaC");
  // Byte 20: the low nibble of the rate, 3 bits channels - 1, the top bit of bits - 1.
  crafted[20] = static_cast<char>(crafted[20] & ~0x0E);
  ExpectRefused(crafted);
}

TEST_F(FlacLimits, BytesThatAreNoFlacAreRefused) { ExpectRefused(PcmWave(1, 16, std::string(64, '\x11'))); }

}  // namespace
