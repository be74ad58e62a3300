// The FLAC writer checked by Debian's flac tool: the stream must test clean (MD5 included) and
// decode to the integers of the 32765 and 8388605 scalings, seekable stream or not.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "dsp/samples/YSampleBuffer.h"
#include "files/audio/AudioFixtures.h"
#include "files/audio/FlacReader.h"
#include "files/audio/FlacWriter.h"
#include "foundation/streams/YMemoryStream.h"
#include "support/ExpectException.h"
#include "support/TemporaryFolder.h"

namespace {

// Appends what is written; cannot seek back, so the encoder keeps its first stream information.
class ForwardOnlyStream final : public YStream {
 public:
  void Write(const void* data, std::int64_t length) override {
    bytes.append(static_cast<const char*>(data), static_cast<std::size_t>(length));
  }
  // Accepts a seek to the current end as a step of no effect and refuses others: after 100 bytes
  // Seek(100, 0) returns 100, and Seek(0, 0) throws.
  std::int64_t Seek(std::int64_t offset, std::int32_t origin) override {
    if (origin == 0 && offset == GetPosition()) return offset;
    throw YException(YString("Stream cannot seek."));
  }
  // Writes append, so the position and the size are the same number.
  std::int64_t GetPosition() override { return static_cast<std::int64_t>(bytes.size()); }
  std::int64_t GetSize() override { return GetPosition(); }
  std::string bytes;
};

// A stream whose writes fail.
class BrokenStream final : public YStream {
 public:
  void Write(const void*, std::int64_t) override { throw YException(YString("Disk full.")); }
};

// The sine's frequency and phase depend on the channel, so swapped or doubled channels would not
// match. Frames 0 to 4 are alike in all channels.
float Sample(int channel, int i) {
  // Both ends of the range, an over on either side, and a sine.
  switch (i) {
    case 0: return 1.0f;
    case 1: return -1.0f;
    case 2: return 1.5f;
    case 3: return -7.0f;
    // Not a number has no integer form; Expected asks for 0 here.
    case 4: return std::nanf("");
    default: return static_cast<float>(0.9 * std::sin(0.01 * i * (channel + 1) + channel));
  }
}

void FillBuffer(YSampleBuffer& buffer, int channels, int frames, int bits) {
  // A fractional rate, to show that the stream stores the whole number 44100.
  buffer.SetSampleRate(44100.4);
  buffer.SetBitsPerSample(bits);
  buffer.Allocate(channels, frames);
  for (int c = 0; c < channels; ++c) {
    for (int i = 0; i < frames; ++i) buffer.GetChannel(c)[i] = Sample(c, i);
  }
}

// The integer the encoder must be given: bounded to -1 to 1, scaled, then truncated toward zero.
// At 16 bits 1.5 gives 32765 and -7 gives -32765.
std::int32_t Expected(float v, bool wide) {
  // The test for not a number has to come first: fmin(1, NaN) returns 1, which would turn such a
  // sample into full scale.
  const float bounded = std::isnan(v) ? 0.0f : std::fmax(-1.0f, std::fmin(1.0f, v));
  // The wide product is taken in double because a float holds 24 significant bits, and rounding to
  // them could reach the next integer before the cast truncates.
  return wide ? static_cast<std::int32_t>(static_cast<double>(bounded) * 8388605.0)
              : static_cast<std::int32_t>(bounded * 32765.0f);
}

// The decoded little-endian integers of a raw file of the given width.
std::vector<std::int32_t> RawIntegers(const std::string& raw, int bytesPerSample) {
  std::vector<std::int32_t> values;
  // An incomplete sample at the end is left out; the caller's check of the count covers the
  // length.
  for (std::size_t at = 0; at + bytesPerSample <= raw.size(); at += bytesPerSample) {
    std::uint32_t u = 0;
    for (int b = 0; b < bytesPerSample; ++b) {
      // The step through unsigned char matters where char is signed: a byte such as 0xFE would
      // otherwise spread ones over the higher bytes.
      u |= static_cast<std::uint32_t>(static_cast<unsigned char>(raw[at + b])) << (8 * b);
    }
    // Moves the sample's sign bit to bit 31 and back. For three bytes the shift is 8: 0xFFFFFE
    // becomes 0xFFFFFE00 and then -2.
    const int shift = 32 - 8 * bytesPerSample;
    values.push_back(static_cast<std::int32_t>(u << shift) >> shift);
  }
  return values;
}

// One run of the writer. The depth belongs to the buffer, not to the stream: 8 and 16 are written
// as 16 bits, 24 and 32 as 24 bits.
struct WriteCase {
  int channels;
  int bits;
  bool seekable;
};

class FlacWriterCases : public testing::TestWithParam<WriteCase> {};

}  // namespace

TEST_P(FlacWriterCases, FlacTestsCleanAndDecodesToTheScaledIntegers) {
  const WriteCase c = GetParam();
  constexpr int kFrames = 10007;
  YSampleBuffer buffer;
  FillBuffer(buffer, c.channels, kFrames, c.bits);
  std::string bytes;
  if (c.seekable) {
    YMemoryStream stream;
    WriteFlacSamples(buffer, stream);
    // Copies the bytes out while the stream still exists; it ends with this block.
    bytes.assign(reinterpret_cast<const char*>(stream.GetData()), static_cast<std::size_t>(stream.GetSize()));
  } else {
    ForwardOnlyStream stream;
    WriteFlacSamples(buffer, stream);
    bytes = stream.bytes;
  }
  ASSERT_EQ(bytes.substr(0, 4), "fLaC");
  TemporaryFolder folder;
  folder.Write("written.flac", bytes);
  RunTool("flac -s -t '" + folder.Native("written.flac") + "'");
  // Raw output has no header, so the file's size alone gives the number of samples.
  RunTool("flac -s -d -f --force-raw-format --endian=little --sign=signed -o '" + folder.Native("written.raw") + "' '" +
          folder.Native("written.flac") + "'");
  const bool wide = c.bits >= 24;
  const std::vector<std::int32_t> decoded = RawIntegers(folder.Read("written.raw"), wide ? 3 : 2);
  ASSERT_EQ(decoded.size(), static_cast<std::size_t>(kFrames * c.channels));
  for (int i = 0; i < kFrames; ++i) {
    for (int ch = 0; ch < c.channels; ++ch) {
      // Samples are interleaved by frame: with three channels, channel 1 of frame 2 is at index 2
      // * 3 + 1 = 7.
      ASSERT_EQ(decoded[i * c.channels + ch], Expected(Sample(ch, i), wide)) << "frame " << i << " channel " << ch;
    }
  }

  YSampleBuffer read;
  // The largest 32-bit limit, far above the 10007 frames, so the stream's own end stops the
  // reader.
  ReadBytes(read, bytes, [](YSampleBuffer& target, YStream& source) { ReadFlacSamples(target, source, 2147483647); });
  EXPECT_EQ(read.GetLength(), kFrames);
  EXPECT_EQ(read.GetChannelCount(), c.channels);
  EXPECT_EQ(read.GetSampleRate(), 44100.0);
  EXPECT_EQ(read.GetBitsPerSample(), wide ? 24 : 16);
}

// For both kinds of stream, one, two and three channels meet a narrow and a wide depth. Depths 8
// and 32 show the step to the nearest width that is written.
INSTANTIATE_TEST_SUITE_P(ChannelsDepthsAndStreams, FlacWriterCases,
                         testing::Values(WriteCase{1, 16, true}, WriteCase{2, 16, true}, WriteCase{3, 16, true},
                                         WriteCase{1, 24, true}, WriteCase{2, 32, true}, WriteCase{3, 24, true},
                                         WriteCase{1, 8, false}, WriteCase{2, 16, false}, WriteCase{3, 16, false},
                                         WriteCase{1, 24, false}, WriteCase{2, 24, false}, WriteCase{3, 32, false}));

// Fixes the end values of the helper that the decoded streams are compared with.
TEST(FlacWriter, FullScaleIsTheNarrowedRangeAtBothDepths) {
  EXPECT_EQ(Expected(1.0f, false), 32765);
  EXPECT_EQ(Expected(-1.0f, false), -32765);
  EXPECT_EQ(Expected(1.0f, true), 8388605);
  EXPECT_EQ(Expected(-1.0f, true), -8388605);
}

TEST(FlacWriter, FailuresRaiseTheTextsWithLibFlacsOwn) {
  // Without Allocate the buffer has no channels, which the encoder refuses at its start.
  YSampleBuffer empty;
  YMemoryStream stream;
  ExpectYException([&] { WriteFlacSamples(empty, stream); },
                   "Error initializing FLAC encoder.FLAC__STREAM_ENCODER_INIT_STATUS_INVALID_NUMBER_OF_CHANNELS");
  YSampleBuffer tooSlow;
  FillBuffer(tooSlow, 1, 100, 16);
  // Set after FillBuffer, which would otherwise replace it with 44100.4.
  tooSlow.SetSampleRate(0.0);
  ExpectYException([&] { WriteFlacSamples(tooSlow, stream); },
                   "Error initializing FLAC encoder.FLAC__STREAM_ENCODER_INIT_STATUS_INVALID_SAMPLE_RATE");
  YSampleBuffer buffer;
  // A buffer the encoder accepts, so that the stream is what fails. The text raised is the
  // encoder's status, not the stream's "Disk full.".
  FillBuffer(buffer, 2, 9000, 16);
  BrokenStream broken;
  ExpectYException([&] { WriteFlacSamples(buffer, broken); },
                   "Error initializing FLAC encoder.FLAC__STREAM_ENCODER_INIT_STATUS_ENCODER_ERROR");
}
