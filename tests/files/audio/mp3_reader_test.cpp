// MP3 files made by lame, decoded by us and by mpg123: the same signal after the decoders' delays
// are aligned, and damaged data in the middle costs only the frames it hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "files/audio/AudioFixtures.h"
#include "files/audio/LoadAudioFile.h"
#include "files/audio/Mp3Reader.h"
#include "support/Bytes.h"
#include "support/TemporaryFolder.h"

namespace {

// Encodes sines with lame and compares what the MP3 reader decodes with the output of mpg123, then
// feeds the reader damaged and meaningless bytes. Two decoders may start at different offsets, so
// AlignedCorrelation first searches for the lag with Correlation and then scores the whole overlap
// at that lag. The first test loads through LoadAudioFile, the others call ReadMp3Samples
// directly. The frame length below is the unit for both the lag search and the length tolerances.
constexpr int kMp3FrameLength = 1152;

// Bytes are copied rather than cast, so the string's alignment does not matter. A tail shorter
// than one float is dropped.
std::vector<float> FloatsOf(const std::string& bytes) {
  std::vector<float> values(bytes.size() / sizeof(float));
  if (!values.empty()) std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
  return values;
}

// The normalised correlation of ours against the reference shifted by lag, over ours[first, last).
double Correlation(const float* ours, int first, int last, const std::vector<float>& reference, int stride, int channel,
                   int lag) {
  const int referenceLength = static_cast<int>(reference.size()) / stride;
  double product = 0.0;
  double oursEnergy = 0.0;
  double referenceEnergy = 0.0;
  // Starting at -lag or later keeps i + lag from going negative: with lag -5 and first 0 the loop
  // begins at 5. Only the reference end is checked here, so the caller must keep last within ours.
  for (int i = std::max(first, -lag); i < last && i + lag < referenceLength; ++i) {
    const double a = ours[i];
    const double b = reference[static_cast<std::size_t>((i + lag) * stride + channel)];
    product += a * b;
    oursEnergy += a * a;
    referenceEnergy += b * b;
  }
  // Silence or an empty overlap would divide by zero; it counts as the worst correlation instead.
  return oursEnergy > 0.0 && referenceEnergy > 0.0 ? product / std::sqrt(oursEnergy * referenceEnergy) : -1.0;
}

// The lag of up to two frames is found on a stretch from the middle, then the whole signal counts.
double AlignedCorrelation(const float* ours, int oursLength, const std::vector<float>& reference, int stride, int channel) {
  const int middle = oursLength / 2;
  int bestLag = 0;
  // Below any possible correlation, so the first lag is accepted even if it scores -1.
  double best = -2.0;
  for (int lag = -2 * kMp3FrameLength; lag <= 2 * kMp3FrameLength; ++lag) {
    // The stretch reads 1024 frames from the middle, so ours needs at least 2048 frames; the
    // one-second sine has about 44100.
    const double value = Correlation(ours, middle, middle + 1024, reference, stride, channel, lag);
    if (value > best) {
      best = value;
      bestLag = lag;
    }
  }
  return Correlation(ours, 0, oursLength, reference, stride, channel, bestLag);
}

struct Mp3Row {
  const char* name;
  int channels;
  const char* mode;
};

class Mp3AgainstMpg123 : public testing::TestWithParam<Mp3Row> {};

TEST_P(Mp3AgainstMpg123, SameSignalAfterAlignment) {
  const Mp3Row& row = GetParam();
  TemporaryFolder folder;
  RunTool("sox -D -n -r 44100 -c " + std::to_string(row.channels) + " -b 16 '" + folder.Native("sine.wav") +
          "' synth 1 sine 1000 vol 0.5");
  RunTool("lame --quiet -b 128 -m " + std::string(row.mode) + " '" + folder.Native("sine.wav") + "' '" +
          folder.Native("sine.mp3") + "'");
  // Without --no-gapless mpg123 would trim the encoder's delay and padding, and the lengths
  // compared below would differ by more than the decoders' own offsets.
  RunTool("mpg123 -q --no-gapless -e f32 -s '" + folder.Native("sine.mp3") + "' > '" + folder.Native("sine.f32") + "'");
  const std::vector<float> reference = FloatsOf(folder.Read("sine.f32"));

  YSampleBuffer buffer;
  LoadAudioFile(buffer, folder.Path("sine.mp3"));
  ASSERT_EQ(buffer.GetChannelCount(), row.channels);
  EXPECT_EQ(buffer.GetSampleRate(), 44100.0);
  const int referenceLength = static_cast<int>(reference.size()) / row.channels;
  EXPECT_LE(std::abs(buffer.GetLength() - referenceLength), kMp3FrameLength);
  for (int channel = 0; channel < row.channels; ++channel) {
    EXPECT_GT(AlignedCorrelation(buffer.GetChannel(channel), buffer.GetLength(), reference, row.channels, channel), 0.999)
        << "channel " << channel;
  }
}

INSTANTIATE_TEST_SUITE_P(Lame, Mp3AgainstMpg123,
                         testing::Values(Mp3Row{"Mono", 1, "m"}, Mp3Row{"JointStereo", 2, "j"}),
                         [](const testing::TestParamInfo<Mp3Row>& info) { return std::string(info.param.name); });

TEST(Mp3Reader, GarbageInTheMiddleCostsOnlyTheFramesItHit) {
  TemporaryFolder folder;
  RunTool("sox -D -n -r 44100 -c 2 -b 16 '" + folder.Native("sine.wav") + "' synth 2 sine 440 vol 0.5");
  RunTool("lame --quiet -b 128 '" + folder.Native("sine.wav") + "' '" + folder.Native("sine.mp3") + "'");
  const std::string clean = folder.Read("sine.mp3");
  std::string damaged = clean;
  // The bytes are inserted, not written over, so every original byte is still there and the reader
  // has to find the next frame after the gap. The loss allowed is 4 × 1152 = 4608 frames against a
  // decode of the clean file.
  damaged.insert(damaged.size() / 2, RandomBytes(1024, 7));
  YSampleBuffer whole;
  ReadBytes(whole, clean, ReadMp3Samples);
  YSampleBuffer buffer;
  ReadBytes(buffer, damaged, ReadMp3Samples);
  ASSERT_EQ(buffer.GetChannelCount(), 2);
  EXPECT_GE(buffer.GetLength(), whole.GetLength() - 4 * kMp3FrameLength);
  for (int channel = 0; channel < 2; ++channel) {
    const float* samples = buffer.GetChannel(channel);
    // A NaN fails both comparisons, so this also rejects samples that are not numbers.
    EXPECT_TRUE(std::all_of(samples, samples + buffer.GetLength(), [](float v) { return v >= -1.0f && v <= 1.0f; }));
  }
}

TEST(Mp3Reader, DataWithoutFramesGivesAnEmptyBuffer) {
  YSampleBuffer buffer;
  // The mark proves that the reader itself empties the buffer; it does so here without an
  // exception.
  MarkBuffer(buffer);
  ReadBytes(buffer, RandomBytes(100, 3), ReadMp3Samples);
  EXPECT_EQ(buffer.GetChannelCount(), 0);
  EXPECT_EQ(buffer.GetLength(), 0);
}

}  // namespace
