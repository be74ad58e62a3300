// The format dispatch by extension with its fallback chain, and the chunks a WAV load keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/audio/AudioFixtures.h"
#include "files/audio/LoadAudioFile.h"
#include "support/Bytes.h"
#include "support/ExpectException.h"
#include "support/StringPrinting.h"
#include "support/TemporaryFolder.h"

namespace {

// Checks which reader LoadAudioFile settles on and which WAV chunks survive a load. The
// parameterised Dispatch test builds the bytes of one kind of content, stores them under a name
// whose extension may not match, and expects either samples or an exact exception message. The
// WaveChunks tests go round the dispatch: they assemble RIFF chunks by hand, load them through
// LoadWave and inspect both the samples and the YWaveChunks kept beside them. A buffer marked
// before a failing load shows that the failure left it alone.
enum class Content { Wave, EmptyWave, Rf64, Aiff, Yaf, Flac, Mp3, Garbage };

const std::string kFourFrames = Little16(1000) + Little16(2000) + Little16(3000) + Little16(4000);

// The Flac and Mp3 cases run flac, sox and lame, which must be installed. Their working files go
// to the root of the folder, apart from the tested file in set.v2.
std::string ContentBytes(Content content, const TemporaryFolder& folder) {
  switch (content) {
    case Content::Wave:
      return PcmWave(1, 16, kFourFrames);
    case Content::EmptyWave:
      return WaveFile(RiffChunk("fmt ", FormatContent(1, 1, 44100, 16)));
    case Content::Rf64: {
      std::string bytes = PcmWave(1, 16, kFourFrames);
      // Only the four-byte tag changes, so the refusal of real.rf64 comes from the tag and not
      // from the samples; wave.rf64, with a plain RIFF tag, loads.
      bytes.replace(0, 4, "RF64");
      return bytes;
    }
    case Content::Aiff:
      return AiffFile("AIFF", IffChunk("COMM", CommonContent(1, 4, 16, 44100)) +
                                  IffChunk("SSND", SoundContent(Big16(1) + Big16(2) + Big16(3) + Big16(4))));
    case Content::Yaf:
      return YafFile(44100, 1, 4, 1.0f, {1, 2, 3, 4});
    case Content::Flac:
      folder.Write("flac-source.wav", PcmWave(1, 16, kFourFrames));
      RunTool("flac -s -f -o '" + folder.Native("flac-source.flac") + "' '" + folder.Native("flac-source.wav") + "'");
      return folder.Read("flac-source.flac");
    case Content::Mp3:
      RunTool("sox -D -n -r 44100 -c 1 -b 16 '" + folder.Native("mp3-source.wav") + "' synth 0.2 sine 440");
      RunTool("lame --quiet '" + folder.Native("mp3-source.wav") + "' '" + folder.Native("mp3-source.mp3") + "'");
      return folder.Read("mp3-source.mp3");
    case Content::Garbage:
      return std::string(3000, '\x5A');
  }
  return {};
}

struct DispatchRow {
  const char* name;
  Content content;
  // Empty: the file loads with at least one frame, or none for "(empty)".
  const char* message;
};

void PrintTo(const DispatchRow& row, std::ostream* out) { *out << row.name; }

class Dispatch : public testing::TestWithParam<DispatchRow> {};

TEST_P(Dispatch, ChoosesTheReaderByExtensionThenTriesThemAll) {
  const DispatchRow& row = GetParam();
  TemporaryFolder folder;
  // The dot in the folder name matters for the row "noextension": a search for the last dot of the
  // whole path would take "v2/noextension" as the extension.
  folder.MakeFolder("set.v2");
  const std::string name = std::string("set.v2/") + row.name;
  folder.Write(name, ContentBytes(row.content, folder));
  YSampleBuffer buffer;
  MarkBuffer(buffer);
  const std::string expected = row.message;
  if (expected.empty() || expected == "(empty)") {
    LoadAudioFile(buffer, folder.Path(name));
    if (expected.empty()) {
      EXPECT_EQ(buffer.GetChannelCount(), 1);
      EXPECT_GE(buffer.GetLength(), 4);
    } else {
      EXPECT_EQ(buffer.GetLength(), 0);
    }
    return;
  }
  // The full message holds the temporary path, which is known only at run time, so the table
  // carries the short form "Unknown".
  const std::string message = expected == "Unknown" ? "Unknown audio format " + Printable(folder.Path(name)) + "." : expected;
  ExpectYException([&] { LoadAudioFile(buffer, folder.Path(name)); }, message);
  ExpectMarked(buffer);
}

// Pairs of rows pin down the chain. The same MP3 bytes load as .mpeg but are unknown as .dat, and
// the same garbage is unknown as .bin but an empty file as .mpg. A WAV without samples loads as
// .wav with no frames, yet raises an error as .tmp.
INSTANTIATE_TEST_SUITE_P(
    Extensions, Dispatch,
    testing::Values(DispatchRow{"upper.WAV", Content::Wave, ""}, DispatchRow{"mixed.Aiff", Content::Aiff, ""},
                    DispatchRow{"upper.AIFC", Content::Aiff, ""}, DispatchRow{"short.aif", Content::Aiff, ""},
                    DispatchRow{"plain.yaf", Content::Yaf, ""}, DispatchRow{"plain.flac", Content::Flac, ""},
                    DispatchRow{"plain.mp3", Content::Mp3, ""}, DispatchRow{"noextension", Content::Wave, ""},
                    DispatchRow{"wave.rf64", Content::Wave, ""}, DispatchRow{"wave.tmp", Content::Wave, ""},
                    DispatchRow{"aiff.bin", Content::Aiff, ""}, DispatchRow{"yaf.raw", Content::Yaf, ""},
                    DispatchRow{"flac.snd", Content::Flac, ""}, DispatchRow{"mp3.mpeg", Content::Mp3, ""},
                    DispatchRow{"real.rf64", Content::Rf64, "Unknown"}, DispatchRow{"mp3.dat", Content::Mp3, "Unknown"},
                    DispatchRow{"garbage.bin", Content::Garbage, "Unknown"},
                    DispatchRow{"empty.tmp", Content::EmptyWave, "Empty audio file."},
                    DispatchRow{"garbage.mpg", Content::Garbage, "Empty audio file."},
                    DispatchRow{"empty.wav", Content::EmptyWave, "(empty)"}),
    [](const testing::TestParamInfo<DispatchRow>& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "upper.WAV"
      // becomes "upper_WAV".
      std::string name = info.param.name;
      for (char& c : name) {
        if (c == '.') c = '_';
      }
      return name;
    });

TEST(Dispatch, AMissingFileOfAKnownExtensionRaisesTheStreamError) {
  TemporaryFolder folder;
  YSampleBuffer buffer;
  MarkBuffer(buffer);
  EXPECT_THROW(LoadAudioFile(buffer, folder.Path("missing.wav")), YException);
  ExpectMarked(buffer);
  ExpectYException([&] { LoadAudioFile(buffer, folder.Path("missing.xyz")); },
                   "Unknown audio format " + Printable(folder.Path("missing.xyz")) + ".");
}

// A full chunk is 60 bytes: 28 filler bytes, the loop count at offset 28, a zero word, then a
// 24-byte loop record from offset 36. A smaller length cuts the end off, so 40 leaves four bytes
// of the loop.
std::string SamplerContent(std::uint32_t loops, std::size_t length) {
  std::string content = std::string(28, '\x01') + Little32(loops) + Little32(0);
  for (int i = 0; i < 24; ++i) content += static_cast<char>(0x40 + i);
  return content.substr(0, length);
}

void LoadWave(YSampleBuffer& buffer, const TemporaryFolder& folder, const std::string& bytes) {
  folder.Write("chunks.wav", bytes);
  LoadWaveFile(buffer, folder.Path("chunks.wav"));
}

TEST(WaveChunks, AShortSamplerChunkCopiesWhatItHolds) {
  TemporaryFolder folder;
  YSampleBuffer buffer;
  LoadWave(buffer, folder, WaveFile(RiffChunk("fmt ", FormatContent(1, 1, 44100, 16)) + RiffChunk("smpl", SamplerContent(1, 40)) +
                       RiffChunk("inst", "\x3C\x01\x02\x10\x70\x01\x7F") + RiffChunk("data", kFourFrames)));
  EXPECT_EQ(buffer.GetLength(), 4);
  const YWaveChunks* chunks = buffer.GetChunks();
  ASSERT_NE(chunks, nullptr);
  EXPECT_TRUE(chunks->hasSampler);
  EXPECT_TRUE(chunks->hasLoop);
  // The four loop bytes that fit are copied and the other 20 must read as zero.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(chunks->firstLoop), 24), "\x40\x41\x42\x43" + std::string(20, '\0'));
  EXPECT_TRUE(chunks->hasInstrument);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(chunks->instrument), 7), "\x3C\x01\x02\x10\x70\x01\x7F");
  ASSERT_EQ(chunks->chunks.size(), 2u);
  EXPECT_EQ(StringOf(chunks->chunks[0]), "smpl" + Little32(40) + SamplerContent(1, 40));
}

TEST(WaveChunks, AChunkAbove1MiBEndsTheScanButTheSamplesLoad) {
  TemporaryFolder folder;
  YSampleBuffer buffer;
  // The junk chunk is 2 MiB. The sampler chunk behind it is not collected, while the data chunk,
  // which also follows it, is still read.
  LoadWave(buffer, folder, WaveFile(RiffChunk("fmt ", FormatContent(1, 1, 44100, 16)) + RiffChunk("junk", std::string(2 << 20, 'j')) +
                                RiffChunk("smpl", SamplerContent(1, 60)) + RiffChunk("data", kFourFrames)));
  EXPECT_EQ(buffer.GetLength(), 4);
  ASSERT_NE(buffer.GetChunks(), nullptr);
  EXPECT_FALSE(buffer.GetChunks()->hasSampler);
  EXPECT_TRUE(buffer.GetChunks()->chunks.empty());
}

TEST(WaveChunks, AChunkCutByTheEndOfTheFileKeepsOnlyItsBytes) {
  TemporaryFolder folder;
  // The header promises 60 bytes but 20 follow. They stop short of the loop count at offset 28, so
  // a sampler is reported without a loop, and the kept chunk still carries the declared 60.
  const std::string cut = "smpl" + Little32(60) + SamplerContent(0, 20);
  YSampleBuffer buffer;
  LoadWave(buffer, folder, WaveFile(RiffChunk("fmt ", FormatContent(1, 1, 44100, 16)) + RiffChunk("data", kFourFrames) + cut));
  EXPECT_EQ(buffer.GetLength(), 4);
  const YWaveChunks* chunks = buffer.GetChunks();
  ASSERT_NE(chunks, nullptr);
  ASSERT_EQ(chunks->chunks.size(), 1u);
  EXPECT_EQ(StringOf(chunks->chunks[0]), cut);
  EXPECT_TRUE(chunks->hasSampler);
  EXPECT_FALSE(chunks->hasLoop);
}

TEST(WaveChunks, ABrokenChunkListKeepsTheSamplesAndWhatCameBefore) {
  TemporaryFolder folder;
  YSampleBuffer buffer;
  // The last size does not fit a signed 32-bit integer and has no content behind it. The scan
  // stops there, and the LIST chunk is not kept.
  LoadWave(buffer, folder, WaveFile(RiffChunk("fmt ", FormatContent(1, 1, 44100, 16)) + RiffChunk("data", kFourFrames) +
                       RiffChunk("inst", "\x3C\x01\x02\x10\x70\x01\x7F") + "LIST" + Little32(0x80000000)));
  EXPECT_EQ(buffer.GetLength(), 4);
  ASSERT_NE(buffer.GetChunks(), nullptr);
  EXPECT_TRUE(buffer.GetChunks()->hasInstrument);
  EXPECT_EQ(buffer.GetChunks()->chunks.size(), 1u);
}

}  // namespace
