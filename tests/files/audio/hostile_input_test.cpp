// Hostile and cut-off files: every one gets its message before any large allocation and leaves the
// buffer it was read into as it was; no cut of a valid file reads outside its data.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "files/audio/AiffReader.h"
#include "files/audio/AudioFixtures.h"
#include "files/audio/FlacReader.h"
#include "files/audio/Mp3Reader.h"
#include "files/audio/WaveReader.h"
#include "files/audio/YafReader.h"
#include "support/AllocationCounter.h"
#include "support/ExpectException.h"
#include "support/TemporaryFolder.h"

namespace {

using namespace std::string_literals;
using Reader = std::function<void(YSampleBuffer&, YStream&)>;

// The readers are held as one callable type, so that table rows for different formats can carry
// their own reader and run through the same test body.
const Reader kWave = ReadWaveSamples;
const Reader kAiff = ReadAiffSamples;
const Reader kYaf = ReadYafSamples;

// No file of this table may cost more than this in one block.
constexpr std::size_t kSmallAllocation = 1 << 16;

// One bad file with the text and the code its exception must have. The bytes are a std::string
// because they contain zeros, at which a plain character pointer would seem to end.
struct HostileRow {
  const char* name;
  std::string bytes;
  Reader reader;
  const char* message;
  std::int32_t code;
};

// A valid format chunk for 16-bit stereo, used where the error lies in another chunk, so that the
// reader gets as far as that chunk.
const std::string kFormat16 = RiffChunk("fmt ", FormatContent(1, 2, 44100, 16));
// Two channels, four frames and 16 bits need 2 * 4 * 2 = 16 bytes, exactly what kSound holds. Rows
// that use both are therefore wrong in just the one place they alter.
const std::string kComm16 = IffChunk("COMM", CommonContent(2, 4, 16, 44100));
const std::string kSound = IffChunk("SSND", SoundContent(std::string(16, '\x01')));

// Puts a valid common chunk in front, since sound data that comes before it is refused for that
// reason alone.
std::string AiffWithSound(const std::string& soundChunk) { return AiffFile("AIFF", kComm16 + soundChunk); }

// Builds the table at run time, as the rows need the chunk helpers and the patched common chunks
// below.
std::vector<HostileRow> HostileRows() {
  const char* const kNoFormat = "Invalid file contents. No format chunk found.";
  const char* const kNoWavSamples = "Invalid file contents. Could not load WAV samples.";
  const char* const kNotAiff = "Invalid file contents. The stream is not an AIFF standard file.";
  const char* const kNoAiffSamples = "Invalid file contents. Could not load AIFF samples.";
  const char* const kBadYaf = "Invalid file contents. Invalid YAF header.";
  std::string infiniteRate = CommonContent(1, 1, 16, 44100);
  // The rate starts at byte 8 of the common chunk, after channels (2), frames (4) and bits (2). An
  // exponent with all its bits set stands for no finite number.
  infiniteRate.replace(8, 2, "\x7F\xFF");
  std::string zeroRate = CommonContent(1, 1, 16, 44100);
  // Ten zero bytes are the extended form of 0.0.
  zeroRate.replace(8, 10, std::string(10, '\0'));
  std::string negativeRate = CommonContent(1, 1, 16, 44100);
  // The top bit of the rate's first byte is its sign, so this gives -44100 and leaves the other
  // bits alone.
  negativeRate[8] = static_cast<char>(negativeRate[8] | 0x80);
  // The s suffix keeps zeros inside a literal. A third argument to RiffChunk states a size that
  // differs from the content: 0xFFFFFFFD is -3 as a signed number, and 0x7FFFFFF0 claims nearly 2
  // GiB where four bytes follow. YafHugeTimesHuge aims at the arithmetic: its channels times
  // frames times four bytes exceed a signed 64-bit integer, so a wrapped product could look small.
  // Unsupported depths raise code 0; the other rows expect 0x100.
  return {
      {"WavHeaderCut", "RIFF\x10\0\0\0WAV"s, kWave, "Invalid file contents. No WAVe header found.", 0x100},
      {"WavNotRiff", "RIFX\x10\0\0\0WAVEdata"s, kWave, "Invalid file contents. The stream is not a RIFF standard file.", 0x100},
      {"WavNotWave", "RIFF\x10\0\0\0AVI data"s, kWave, "Invalid file contents. Note a WAVe file.", 0x100},
      {"WavIdentifierCut", WaveFile(kFormat16 + "da"), kWave, "Invalid file contents. No chunk identifier found.", 0x100},
      {"WavDataSizeMissing", WaveFile(kFormat16 + "data\x10"), kWave, "Invalid file contents. No data chunk length found.", 0x100},
      {"WavUnknownSizeMissing", WaveFile(kFormat16 + "LIST\x10"), kWave, "Invalid file contents. No unknown chunk length found.", 0x100},
      {"WavDataSizeAllOnes", WaveFile(kFormat16 + RiffChunk("data", "abcd", 0xFFFFFFFF)), kWave,
       "Invalid file contents. Invalid data chunk length.", 0x100},
      {"WavDataSizeZero", WaveFile(kFormat16 + RiffChunk("data", "", 0)), kWave, "Invalid file contents. Invalid data chunk length.", 0x100},
      {"WavDataPastTheEnd", WaveFile(kFormat16 + RiffChunk("data", "abcd", 0x7FFFFFF0)), kWave, kNoWavSamples, 0x100},
      {"WavDataOneByteShort", WaveFile(kFormat16 + RiffChunk("data", "abcdef", 8)), kWave, kNoWavSamples, 0x100},
      {"WavUnknownSizeNegative", WaveFile(kFormat16 + RiffChunk("LIST", "", 0xFFFFFFFD)), kWave,
       "Invalid file contents. Invalid unknown chunk length.", 0x100},
      {"WavFormatSizeAllOnes", WaveFile(RiffChunk("fmt ", FormatContent(1, 2, 44100, 16), 0xFFFFFFFF) + RiffChunk("data", "abcd")),
       kWave, kNoFormat, 0x100},
      {"WavFormatBelow16", WaveFile(RiffChunk("fmt ", FormatContent(1, 2, 44100, 16), 8) + RiffChunk("data", "abcd")), kWave,
       kNoFormat, 0x100},
      {"WavFormatCut", WaveFile("fmt \x10\0\0\0\x01\0"), kWave, kNoFormat, 0x100},
      {"WavDataBeforeFormat", WaveFile(RiffChunk("data", "abcd") + kFormat16), kWave, kNoFormat, 0x100},
      {"WavNoChannels", WaveFile(RiffChunk("fmt ", FormatContent(1, 0, 44100, 16)) + RiffChunk("data", "abcd")), kWave, kNoFormat, 0x100},
      {"WavBitsBelow8", WaveFile(RiffChunk("fmt ", FormatContent(1, 1, 44100, 4)) + RiffChunk("data", "abcd")), kWave, kNoFormat, 0x100},
      {"WavRateZero", WaveFile(RiffChunk("fmt ", FormatContent(1, 1, 0, 16)) + RiffChunk("data", "abcd")), kWave, kNoFormat, 0x100},
      {"WavTagAdpcm", WaveFile(RiffChunk("fmt ", FormatContent(2, 1, 44100, 16)) + RiffChunk("data", "abcd")), kWave,
       "Invalid file contents. Invalid WAVe file format tag contents.", 0x100},
      {"WavExtensibleAdpcm", WaveFile(RiffChunk("fmt ", ExtensibleFormatContent(2, 1, 44100, 16)) + RiffChunk("data", "abcd")),
       kWave, "Invalid file contents. Invalid WAVe file format tag contents.", 0x100},
      {"Wav12Bits", WaveFile(RiffChunk("fmt ", FormatContent(1, 1, 44100, 12)) + RiffChunk("data", "abcd")), kWave,
       "Invalid source bitrate.", 0},
      {"AiffNoForm", "FORN\0\0\0\x20" "AIFF"s, kAiff, kNotAiff, 0x100},
      {"AiffWrongType", "FORM\0\0\0\x20" "WAVE"s, kAiff, kNotAiff, 0x100},
      {"AiffHeaderCut", "FORM\0\0"s, kAiff, "Could not read the required data from stream.", 0x100},
      {"AiffChunkSizeAllOnes", AiffFile("AIFF", "NAME\xFF\xFF\xFF\xFF" + kComm16 + kSound), kAiff, kNotAiff, 0x100},
      {"AiffChunkPastTheEnd", AiffFile("AIFF", "NAME\0\0\x10\0"s + kComm16 + kSound), kAiff, kNotAiff, 0x100},
      {"AiffCommSizeZero", AiffFile("AIFF", std::string("COMM\0\0\0\0", 8) + kComm16 + kSound), kAiff, kNotAiff, 0x100},
      {"AiffCommNoChannels", AiffFile("AIFF", IffChunk("COMM", CommonContent(0, 4, 16, 44100)) + kSound), kAiff, kNotAiff, 0x100},
      {"AiffRateInfinite", AiffFile("AIFF", IffChunk("COMM", infiniteRate) + kSound), kAiff, kNotAiff, 0x100},
      {"AiffRateZero", AiffFile("AIFF", IffChunk("COMM", zeroRate) + kSound), kAiff, kNotAiff, 0x100},
      {"AiffRateNegative", AiffFile("AIFF", IffChunk("COMM", negativeRate) + kSound), kAiff, kNotAiff, 0x100},
      {"AiffSoundBeforeCommon", AiffFile("AIFF", kSound + kComm16), kAiff, kNotAiff, 0x100},
      {"AiffUnknownCompression", AiffFile("AIFC", IffChunk("COMM", CommonContent(1, 1, 16, 44100, "ima4")) + kSound), kAiff,
       kNotAiff, 0x100},
      {"AiffNoSound", AiffFile("AIFF", kComm16), kAiff, "Could not read the required data from stream.", 0x100},
      {"AiffSoundOffsetPastSize", AiffWithSound("SSND" + Big32(16) + Big32(0x7FFFFFF0) + Big32(0) + std::string(8, '\0')), kAiff,
       kNoAiffSamples, 0x100},
      {"AiffSoundSizeBelowHeader", AiffWithSound("SSND" + Big32(4) + Big32(0) + Big32(0)), kAiff, kNoAiffSamples, 0x100},
      {"AiffSoundPastTheEnd", AiffWithSound("SSND" + Big32(0x7FFFFFF0) + Big32(0) + Big32(0) + std::string(8, '\0')), kAiff,
       kNoAiffSamples, 0x100},
      {"Aiff12Bits", AiffFile("AIFF", IffChunk("COMM", CommonContent(1, 2, 12, 44100)) + kSound), kAiff, "Invalid source bitrate.", 0},
      {"YafHeaderCut", YafFile(44100, 1, 1, 1.0f, {}).substr(0, 59), kYaf, "Invalid file contents. No YAF header found.", 0x100},
      {"YafWrongMagic", "YAF2" + YafFile(44100, 1, 1, 1.0f, {1}).substr(4), kYaf, kBadYaf, 0x100},
      {"YafRateZero", YafFile(0, 1, 1, 1.0f, {1}), kYaf, kBadYaf, 0x100},
      {"YafChannelsNegative", YafFile(44100, -1, 1, 1.0f, {1}), kYaf, kBadYaf, 0x100},
      {"YafFramesZero", YafFile(44100, 1, 0, 1.0f, {1}), kYaf, kBadYaf, 0x100},
      {"YafHugeInSmallFile", YafFile(44100, 2, 2147483647, 1.0f, std::vector<std::int32_t>(10)), kYaf, kBadYaf, 0x100},
      {"YafHugeTimesHuge", YafFile(44100, 2147483647, 2147483000, 1.0f, {}), kYaf, kBadYaf, 0x100},
      {"YafFramesPastTheEnd", YafFile(44100, 1, 3, 1.0f, {1, 2}), kYaf, kBadYaf, 0x100},
      {"YafScaleNotANumber", YafFile(44100, 1, 1, std::numeric_limits<float>::quiet_NaN(), {1}), kYaf, kBadYaf, 0x100},
  };
}

// GoogleTest finds this by its name and prints the row's name in reports, instead of the raw bytes
// of the struct.
void PrintTo(const HostileRow& row, std::ostream* out) { *out << row.name; }

class HostileHeaders : public testing::TestWithParam<HostileRow> {};

TEST_P(HostileHeaders, RaiseTheirTextBeforeAnyLargeAllocation) {
  const HostileRow& row = GetParam();
  YSampleBuffer buffer;
  // Gives the buffer known content before the counter starts, so this allocation is not counted.
  MarkBuffer(buffer);
  {
    // The inner block ends the counter before the buffer is checked, so it spans little more than
    // the read.
    AllocationCounter counter;
    ExpectYException([&] { ReadBytes(buffer, row.bytes, row.reader); }, row.message, row.code);
    // Where allocations cannot be counted, the largest block means nothing, and the text and the
    // buffer are still checked.
    if (AllocationCounter::kAvailable) {
      EXPECT_LT(counter.GetLargest(), kSmallAllocation);
    }
  }
  // The reader must not touch its target until the file has proved good; a buffer cleared early
  // would fail here.
  ExpectMarked(buffer);
}

// The row's name becomes part of the test's name, so names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Readers, HostileHeaders, testing::ValuesIn(HostileRows()),
                         [](const testing::TestParamInfo<HostileRow>& info) { return std::string(info.param.name); });

// 65535 channels of 64 bits hold no whole frame in a small data chunk: an empty load, and no
// block of a whole frame size per channel taken for nothing.
TEST(HostileHeaders, ManyWideChannelsWithoutAFrameLoadEmpty) {
  // One frame takes 65535 * 8 = 524280 bytes and the chunk holds four, so the count of whole
  // frames is 0. This is no error, unlike a data chunk of length zero.
  const std::string file = WaveFile(RiffChunk("fmt ", FormatContent(1, 65535, 44100, 64)) + RiffChunk("data", "abcd"));
  YSampleBuffer buffer;
  AllocationCounter counter;
  ReadBytes(buffer, file, ReadWaveSamples);
  EXPECT_EQ(buffer.GetLength(), 0);
  if (AllocationCounter::kAvailable) {
    // The limit is 1 MiB instead of the table's 64 KiB, as even one eight-byte entry for each of
    // 65535 channels needs 524280 bytes.
    EXPECT_LT(counter.GetLargest(), std::size_t{1} << 20);
  }
}

// A whole, valid file and the reader that must load it; the cuts are made from its bytes.
struct Fixture {
  const char* name;
  std::string bytes;
  Reader reader;
};

std::vector<Fixture> ValidFixtures() {
  // 1200 bytes that fill whole frames in the layouts below: 200 stereo frames of 24 bits, or 300
  // mono frames of 32 bits.
  const std::string samples = std::string(600, '\x35') + std::string(600, '\xC7');
  // Adapts the reader with a frame limit to the common type; the largest 32-bit value leaves these
  // short files unlimited.
  const Reader flac = [](YSampleBuffer& buffer, YStream& stream) { ReadFlacSamples(buffer, stream, 2147483647); };
  // The folder lasts until the function returns, so the files are read into strings in the return
  // expression.
  TemporaryFolder folder;
  // The WAV file has to come first, as both encoders take it as their input.
  RunTool("sox -D -n -r 44100 -c 2 -b 16 '" + folder.Native("noise.wav") + "' synth 0.1 whitenoise vol 0.5");
  RunTool("flac -s -f -o '" + folder.Native("noise.flac") + "' '" + folder.Native("noise.wav") + "'");
  RunTool("lame --quiet -b 128 '" + folder.Native("noise.wav") + "' '" + folder.Native("noise.mp3") + "'");
  // Runs both WAV readers over one stream, so that cuts inside the "smpl" chunk are tried on the
  // chunk reader as well.
  const Reader waveChunks = [](YSampleBuffer& buffer, YStream& stream) {
    ReadWaveSamples(buffer, stream);
    // The first reader has moved the position; the second expects the file from its header on.
    stream.Seek(0, 0);
    YWaveChunks chunks;
    ReadWaveChunks(chunks, stream);
  };
  // A sampler chunk of 60 bytes: 28 bytes of fields, a loop count of 1, no extra data, and one
  // loop of 24 bytes. Cuts can thus fall between the count and the loop it promises.
  std::string smpl = std::string(28, '\x01') + Little32(1) + Little32(0) + std::string(24, '\x02');
  return {
      {"Wave16", WaveFile(RiffChunk("LIST", "odd") + kFormat16 + RiffChunk("smpl", smpl) + RiffChunk("data", samples)), waveChunks},
      {"WaveFloat", WaveFile(RiffChunk("fmt ", ExtensibleFormatContent(3, 2, 48000, 32)) + RiffChunk("data", samples)), kWave},
      {"WaveFloatMono", WaveFile(RiffChunk("fmt ", FormatContent(3, 1, 48000, 32)) + RiffChunk("data", samples)), kWave},
      {"Aiff24", AiffFile("AIFF", IffChunk("COMM", CommonContent(2, 200, 24, 44100)) + IffChunk("SSND", SoundContent(samples, 6))),
       kAiff},
      {"AiffFloat", AiffFile("AIFC", IffChunk("COMM", CommonContent(1, 300, 32, 44100, "fl32")) + IffChunk("SSND", SoundContent(samples))),
       kAiff},
      {"Yaf", YafFile(44100, 2, 150, 1.0f, std::vector<std::int32_t>(300, 123456)), kYaf},
      {"Flac", folder.Read("noise.flac"), flac},
      {"Mp3", folder.Read("noise.mp3"), ReadMp3Samples},
  };
}

// Every cut at 0 to 512 bytes and at 100 random larger lengths either loads or raises a
// YException; a cut that raised leaves the buffer as it was. ASan and UBSan watch the reads.
TEST(TruncatedFiles, LoadOrRaiseAndLeaveTheBufferOnFailure) {
  // A fixed seed repeats the same lengths from run to run, so a failing cut can be found again.
  std::mt19937 random(11);
  for (const Fixture& fixture : ValidFixtures()) {
    YSampleBuffer whole;
    // The whole file must load first. If it did not, the cuts would raise as well and the test
    // would pass without reaching the sample data.
    ASSERT_NO_THROW(ReadBytes(whole, fixture.bytes, fixture.reader)) << fixture.name;
    EXPECT_GT(whole.GetLength(), 0) << fixture.name;
    std::vector<std::size_t> cuts;
    for (std::size_t cut = 0; cut <= 512 && cut < fixture.bytes.size(); ++cut) cuts.push_back(cut);
    // The distribution needs its lower bound not above its upper one: 513 bytes would ask for 513
    // to 512, while 514 bytes leave the single length 513.
    if (fixture.bytes.size() > 513) {
      std::uniform_int_distribution<std::size_t> length(513, fixture.bytes.size() - 1);
      for (int i = 0; i < 100; ++i) cuts.push_back(length(random));
    }
    for (const std::size_t cut : cuts) {
      // A new marked buffer for each cut, since a cut that loads replaces the content.
      YSampleBuffer buffer;
      MarkBuffer(buffer);
      try {
        // The cut is a string of its own, so the rest of the file does not follow it in memory and
        // a read past its end can be noticed. An exception of another type is not caught and fails
        // the test.
        ReadBytes(buffer, fixture.bytes.substr(0, cut), fixture.reader);
      } catch (const YException&) {
        ExpectMarked(buffer);
        // The check of the buffer does not know the file or the length, so they are added here.
        // FAIL also returns, which stops at the first bad cut instead of repeating the report
        // hundreds of times.
        if (testing::Test::HasFailure()) FAIL() << fixture.name << " cut at " << cut;
      }
    }
  }
}

}  // namespace
