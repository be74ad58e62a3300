// WAV and AIFF files in every depth and layout the readers take, written by sox and read back by
// libsndfile as integers: each integer mapped through its depth's rule must equal our float
// exactly. Hand-built files cover what sox does not write.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "files/audio/AiffReader.h"
#include "files/audio/AudioFixtures.h"
#include "files/audio/LoadAudioFile.h"
#include "files/audio/WaveReader.h"
#include "support/TemporaryFolder.h"

namespace {

// The way a stored sample becomes our float. A matrix row names its rule, ReferenceChannels
// applies it to what libsndfile reads, and ExpectEqualsReference compares the result with what
// LoadAudioFile gives for the same file. The hand-built tests skip sox and libsndfile: they put
// the bytes together in memory, call one reader and state the expected floats themselves.
enum class Rule { Unsigned8, Signed8, Int16, Int24, Int32, Float32, Float64 };

// One file to make and check. The extension in file tells sox which container to write, and the
// name also becomes the test's name; soxFormat goes into the command as it stands, and bits is the
// depth the buffer must report.
struct MatrixRow {
  const char* file;
  const char* soxFormat;
  int channels;
  Rule rule;
  int bits;
};

// libsndfile hands integers over left-justified in 32 bits, so the shift first brings back the
// stored value. A 16-bit 1 arrives as 65536 and returns to 1 before it is scaled.
float Mapped(Rule rule, int value) {
  switch (rule) {
    case Rule::Unsigned8:
      // libsndfile has already centred the unsigned byte: 0 arrives as -128 and gives -1.0, 255
      // arrives as 127 and gives 0.9921875.
      return static_cast<float>(value >> 24) * (1.0f / 128.0f);
    case Rule::Signed8:
      // Signed bytes divide by 127, not 128, so 127 gives 1.0 and -128 falls slightly below -1.
      return static_cast<float>(value >> 24) * (1.0f / 127.0f);
    case Rule::Int16:
      // The factor is 1 / 32767 in float. It has to be this literal and a float product, since the
      // comparison allows no tolerance.
      return static_cast<float>(value >> 16) * 3.0518509e-05f;
    case Rule::Int24:
      return static_cast<float>(value >> 8) * 1.1920930e-07f;
    default:
      // Int32 lands here. The product is taken in double because a float cannot hold 32
      // significant bits, so narrowing comes last. The two float rules do not arrive, as
      // ReferenceChannels handles them apart.
      return static_cast<float>(value * (1.0 / 2147483647.0));
  }
}

// The file's frames as libsndfile reads them, each mapped by the row's rule.
std::vector<std::vector<float>> ReferenceChannels(const std::string& path, Rule rule, int& rate) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  // With no handle to ask, sf_strerror(nullptr) gives the reason the last open failed.
  EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
  // EXPECT lets the function go on, and ASSERT cannot be used in a function that returns a value,
  // so the null handle is stopped here. The rate then keeps the caller's value.
  if (file == nullptr) return {};
  rate = info.samplerate;
  const auto frames = static_cast<std::size_t>(info.frames);
  std::vector<std::vector<float>> channels(static_cast<std::size_t>(info.channels), std::vector<float>(frames));
  if (rule == Rule::Float32 || rule == Rule::Float64) {
    std::vector<double> values(frames * info.channels);
    // Turns off scaling to the range -1 to 1, so the values are taken as they are stored.
    sf_command(file, SFC_SET_NORM_DOUBLE, nullptr, SF_FALSE);
    // Both the argument and the result count frames, not single values; the vector has room for
    // frames times channels.
    EXPECT_EQ(sf_readf_double(file, values.data(), info.frames), info.frames);
    for (std::size_t i = 0; i < values.size(); ++i) {
      const auto single = static_cast<float>(values[i]);
      // Value i belongs to channel i % channels and frame i / channels: with three channels, value
      // 7 is frame 2 of channel 1. A 64-bit source is also held to -100 to 100, so 250.0 would
      // become 100.0, while a 32-bit source keeps it.
      channels[i % info.channels][i / info.channels] = rule == Rule::Float64 ? std::clamp(single, -100.0f, 100.0f) : single;
    }
  } else {
    std::vector<int> values(frames * info.channels);
    EXPECT_EQ(sf_readf_int(file, values.data(), info.frames), info.frames);
    // The same split into channels as for floats, but the depth's rule does the scaling.
    for (std::size_t i = 0; i < values.size(); ++i) channels[i % info.channels][i / info.channels] = Mapped(rule, values[i]);
  }
  sf_close(file);
  return channels;
}

// Compares bit for bit in effect, without a tolerance, so that a factor off by one float step
// shows up as a failure.
void ExpectEqualsReference(const YSampleBuffer& buffer, const std::vector<std::vector<float>>& reference) {
  ASSERT_EQ(buffer.GetChannelCount(), static_cast<int>(reference.size()));
  for (std::size_t channel = 0; channel < reference.size(); ++channel) {
    ASSERT_EQ(buffer.GetLength(), static_cast<int>(reference[channel].size()));
    const float* ours = buffer.GetChannel(static_cast<int>(channel));
    int mismatches = 0;
    for (std::size_t i = 0; i < reference[channel].size(); ++i) {
      // The count rises for each difference, but three at most per channel are printed; a wrong
      // rule would otherwise report thousands of frames. The total is checked after the loop.
      if (ours[i] != reference[channel][i] && ++mismatches <= 3) {
        ADD_FAILURE() << "channel " << channel << " frame " << i << ": " << ours[i] << " != " << reference[channel][i];
      }
    }
    EXPECT_EQ(mismatches, 0);
  }
}

class FormatMatrix : public testing::TestWithParam<MatrixRow> {};

TEST_P(FormatMatrix, EqualsLibsndfileByTheDepthRule) {
  const MatrixRow& row = GetParam();
  TemporaryFolder folder;
  const std::string path = folder.Native(row.file);
  // The options after -n describe the output file, and -D turns dither off. At 44100 Hz, 0.05
  // seconds are 2205 frames of noise.
  RunTool("sox -D -n -r 44100 -c " + std::to_string(row.channels) + " " + row.soxFormat + " '" + path +
          "' synth 0.05 whitenoise vol 0.999");
  int rate = 0;
  // The reference comes from the very file that is loaded below, so the noise need not be the same
  // from run to run.
  const auto reference = ReferenceChannels(path, row.rule, rate);
  YSampleBuffer buffer;
  // Goes through the general loader rather than one reader, so the choice of reader for the file
  // is tested too.
  LoadAudioFile(buffer, folder.Path(row.file));
  ExpectEqualsReference(buffer, reference);
  EXPECT_EQ(buffer.GetSampleRate(), rate);
  EXPECT_EQ(buffer.GetBitsPerSample(), row.bits);
  // 32-bit integers and 32-bit floats report the same depth; this flag is what tells them apart.
  EXPECT_EQ(buffer.IsFloatSource(), row.rule == Rule::Float32 || row.rule == Rule::Float64);
}

// sox writes 24-bit and 3-channel WAV as WAVE_FORMAT_EXTENSIBLE, float WAV with an 18-byte "fmt "
// and a "fact" chunk, and AIFF with a "COMT" chunk before "COMM": the skips come with them.
INSTANTIATE_TEST_SUITE_P(SoxFiles, FormatMatrix,
                         testing::Values(MatrixRow{"u8.wav", "-b 8 -e unsigned-integer", 1, Rule::Unsigned8, 8},
                                         MatrixRow{"u8s.wav", "-b 8 -e unsigned-integer", 2, Rule::Unsigned8, 8},
                                         MatrixRow{"s16.wav", "-b 16 -e signed-integer", 1, Rule::Int16, 16},
                                         MatrixRow{"s16s.wav", "-b 16 -e signed-integer", 2, Rule::Int16, 16},
                                         MatrixRow{"s16t.wav", "-b 16 -e signed-integer", 3, Rule::Int16, 16},
                                         MatrixRow{"s24.wav", "-b 24 -e signed-integer", 1, Rule::Int24, 24},
                                         MatrixRow{"s24s.wav", "-b 24 -e signed-integer", 2, Rule::Int24, 24},
                                         MatrixRow{"s32t.wav", "-b 32 -e signed-integer", 3, Rule::Int32, 32},
                                         MatrixRow{"f32.wav", "-b 32 -e floating-point", 1, Rule::Float32, 32},
                                         MatrixRow{"f32s.wav", "-b 32 -e floating-point", 2, Rule::Float32, 32},
                                         MatrixRow{"f32t.wav", "-b 32 -e floating-point", 3, Rule::Float32, 32},
                                         MatrixRow{"f64s.wav", "-b 64 -e floating-point", 2, Rule::Float64, 64},
                                         MatrixRow{"s8.aiff", "-b 8 -e signed-integer", 1, Rule::Signed8, 8},
                                         MatrixRow{"s16.aiff", "-b 16 -e signed-integer", 2, Rule::Int16, 16},
                                         MatrixRow{"s24.aiff", "-b 24 -e signed-integer", 3, Rule::Int24, 24},
                                         MatrixRow{"s32.aiff", "-b 32 -e signed-integer", 1, Rule::Int32, 32},
                                         MatrixRow{"f32.aifc", "-b 32 -e floating-point", 2, Rule::Float32, 32},
                                         MatrixRow{"f64.aifc", "-b 64 -e floating-point", 1, Rule::Float64, 64}),
                         [](const testing::TestParamInfo<MatrixRow>& info) {
                           std::string name = info.param.file;
                           // Test names take letters, digits and underscores, so "u8.wav" becomes
                           // "u8_wav".
                           std::replace(name.begin(), name.end(), '.', '_');
                           return name;
                         });

// The floats in the host's byte order, which is the order WAV data needs on a little-endian host.
std::string FloatBytes(const std::vector<float>& values) {
  return std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(float));
}

TEST(HandBuiltFormats, ExtensibleWithFloatSubFormatReadsFloats) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Besides plain values, 1.5 shows that overs are not clipped, and 3.0e-8 that a value below one
  // 24-bit step survives.
  const std::vector<float> values = {0.5f, -0.25f, 1.5f, -1.0f, nan, 0.125f, 3.0e-8f, -0.75f};
  // The same eight values are read as eight mono frames and as four stereo frames.
  for (int channels : {1, 2}) {
    const std::string file = WaveFile(RiffChunk("fmt ", ExtensibleFormatContent(3, channels, 48000, 32)) +
                                      RiffChunk("data", FloatBytes(values)));
    YSampleBuffer buffer;
    ReadBytes(buffer, file, ReadWaveSamples);
    ASSERT_EQ(buffer.GetChannelCount(), channels);
    ASSERT_EQ(buffer.GetLength(), 8 / channels);
    EXPECT_TRUE(buffer.IsFloatSource());
    for (int i = 0; i < 8; ++i) {
      // A sample that is not a number must not reach anybody's output.
      const float expected = std::isnan(values[i]) ? 0.0f : values[i];
      EXPECT_EQ(buffer.GetChannel(i % channels)[i / channels], expected) << channels << " channels, value " << i;
    }
  }
}

TEST(HandBuiltFormats, ExtensibleWithIntegerSubFormatReadsIntegers) {
  // 0x8000 is the 16-bit pattern of -32768.
  const std::string file = WaveFile(RiffChunk("fmt ", ExtensibleFormatContent(1, 1, 48000, 16)) +
                                    RiffChunk("data", Little16(32767) + Little16(0x8000) + Little16(1)));
  YSampleBuffer buffer;
  ReadBytes(buffer, file, ReadWaveSamples);
  ASSERT_EQ(buffer.GetLength(), 3);
  EXPECT_EQ(buffer.GetChannel(0)[0], 32767 * 3.0518509e-05f);
  // The negative end is not clipped: -32768 / 32767 lies just below -1.
  EXPECT_EQ(buffer.GetChannel(0)[1], -32768 * 3.0518509e-05f);
  EXPECT_EQ(buffer.GetChannel(0)[2], 3.0518509e-05f);
}

TEST(HandBuiltFormats, AiffCompressionTypesReadTheirOwnByteOrder) {
  // 1 and -1000 would expose a wrong byte order: 1 with its bytes swapped reads as 256.
  const std::vector<std::int16_t> values = {32767, -32768, 1, -1, 1000, -1000};
  std::string little;
  std::string big;
  for (const std::int16_t value : values) {
    little += Little16(static_cast<std::uint16_t>(value));
    big += Big16(static_cast<std::uint16_t>(value));
  }
  struct Row {
    const char* compression;
    std::string data;
  };
  // "sowt" is read with the low byte first, "NONE" and "twos" with the high byte first. The three
  // rows must give equal floats.
  for (const Row& row : {Row{"sowt", little}, Row{"NONE", big}, Row{"twos", big}}) {
    // Two channels of three frames: the six values in interleaved order.
    const std::string file = AiffFile("AIFC", IffChunk("COMM", CommonContent(2, 3, 16, 22050, row.compression)) +
                                                  IffChunk("SSND", SoundContent(row.data)));
    YSampleBuffer buffer;
    ReadBytes(buffer, file, ReadAiffSamples);
    ASSERT_EQ(buffer.GetChannelCount(), 2) << row.compression;
    ASSERT_EQ(buffer.GetLength(), 3) << row.compression;
    EXPECT_EQ(buffer.GetSampleRate(), 22050.0);
    for (std::size_t i = 0; i < values.size(); ++i) {
      EXPECT_EQ(buffer.GetChannel(static_cast<int>(i % 2))[i / 2], values[i] * 3.0518509e-05f) << row.compression << " " << i;
    }
  }
}

TEST(HandBuiltFormats, AiffOddChunkIsSkippedWithItsPadByte) {
  // "odd" has three bytes, so IFF pads the chunk to an even length. A reader that skipped three
  // bytes would look for "COMM" one byte too early.
  const std::string file = AiffFile("AIFF", IffChunk("NAME", "odd") + IffChunk("COMM", CommonContent(1, 2, 16, 44100)) +
                                                IffChunk("SSND", SoundContent(Big16(16384) + Big16(0xC000), 4)));
  YSampleBuffer buffer;
  ReadBytes(buffer, file, ReadAiffSamples);
  ASSERT_EQ(buffer.GetLength(), 2);
  EXPECT_EQ(buffer.GetSampleRate(), 44100.0);
  EXPECT_EQ(buffer.GetChannel(0)[0], 16384 * 3.0518509e-05f);
  // 0xC000 is -16384 as a signed 16-bit value.
  EXPECT_EQ(buffer.GetChannel(0)[1], -16384 * 3.0518509e-05f);
}

TEST(HandBuiltFormats, AiffRateIsRoundedFromTheExtendedValue) {
  // 44100 Hz: exponent 16398, high word 0xAC440000.
  const unsigned char rate44100[10] = {0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0};
  // The exponent is biased by 16383, so 16398 means 2 to the 15th. The mantissa's top bit is the
  // whole 1, which leaves 0xAC440000 / 65536 = 0xAC44 = 44100.
  EXPECT_EQ(DecodeExtendedFloat(rate44100), 44100.0);
  // 8000.4 Hz rounds to 8000.
  const unsigned char rateFraction[10] = {0x40, 0x0B, 0xFA, 0x03, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33};
  // Exponent 0x400B stands for 2 to the 12th, and 0xFA033333 / 524288 is about 8000.4. That number
  // has no exact binary form, hence the tolerance.
  EXPECT_NEAR(DecodeExtendedFloat(rateFraction), 8000.4, 1e-9);
  // The chunk is put together field by field to take the rate's ten bytes as they are: one
  // channel, one frame, 16 bits, then the rate.
  const std::string file = AiffFile("AIFF", IffChunk("COMM", Big16(1) + Big32(1) + Big16(16) +
                                                                 std::string(reinterpret_cast<const char*>(rateFraction), 10)) +
                                                IffChunk("SSND", SoundContent(Big16(1))));
  YSampleBuffer buffer;
  ReadBytes(buffer, file, ReadAiffSamples);
  // The decoder keeps the fraction; the rounding to a whole rate happens in the reader.
  EXPECT_EQ(buffer.GetSampleRate(), 8000.0);
}

}  // namespace
