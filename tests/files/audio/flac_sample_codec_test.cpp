// The generators' custom sample through the installed FLAC codec, on streams the flac tool made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dsp/samples/YSampleBuffer.h"
#include "files/audio/AudioFixtures.h"
#include "files/audio/FlacReader.h"
#include "files/audio/FlacSampleCodec.h"
#include "foundation/streams/YMemoryStream.h"
#include "modulation/generator/YSignalGenerator.h"
#include "storage/tree/YXMLItem.h"
#include "support/ExpectException.h"
#include "support/TemporaryFolder.h"
#include "support/Trees.h"

namespace {

// The custom sample is N frames long: MonoFlac repeats its signal modulo N, and the tests compare
// the N floats of Custom.Sample with Value. The load tests push FLAC bytes through Store into a
// generator, while the save tests let Store fill a tree and load it into a second generator.
constexpr int N = 8192;

// Five sine cycles under half a cosine cycle, which falls from 1 to -1 over the period. The five
// cycles therefore differ from one another, and a shifted or reversed sample would show. The
// magnitude cannot exceed 0.97, so the scaling in MonoFlac needs no clipping.
double Value(int i) { return 0.97 * std::sin(2 * M_PI * 5 * i / N) * std::cos(2 * M_PI * 0.5 * i / N); }

// A one-channel 24-bit 48000 Hz FLAC stream of frames values, each scaled by 8388605 and truncated
// as the generator's custom sample is written.
std::string MonoFlac(const TemporaryFolder& folder, int frames) {
  std::string data;
  for (int i = 0; i < frames; ++i) {
    // The cast drops the fraction toward zero. The largest possible product is 0.97 * 8388605 =
    // 8136946.85, which becomes 8136946 and fits in 24 signed bits.
    const auto sample = static_cast<std::int32_t>(Value(i % N) * 8388605.0);
    // Keeping the low three bytes preserves the sign, because the value fits in 24 bits: -2 is FE
    // FF FF FF in little-endian order and becomes FE FF FF.
    data += Little32(static_cast<std::uint32_t>(sample)).substr(0, 3);
  }
  folder.Write("sample.wav", PcmWave(1, 24, data, 48000));
  RunTool("flac -s -f -8 -o '" + folder.Native("sample.flac") + "' '" + folder.Native("sample.wav") + "'");
  return folder.Read("sample.flac");
}

// Builds by hand the tree that saved settings would hold, so a test can load a stream that the
// program's own encoder did not write.
void LoadFlacSample(YSignalGenerator& g, const std::string& stream) {
  YXMLItem tree("Signal");
  YXMLItem* sample = tree.AddSubItem(YString("CustomSample"));
  sample->SetValueBuffer(stream.data(), static_cast<std::int64_t>(stream.size()), false);
  YVariant flag;
  flag.SetBool(true);
  // The "flac" mark tells Store that the value is a FLAC stream. Without it the value is taken as
  // raw floats, as the older form has them.
  sample->SetAttribute(YString("flac"), flag);
  // Flags of 0 make Store read from the tree; kSaving makes the same call write to it.
  g.Store(YStoreContext{0, &tree});
}

class InstalledFlacCodec : public testing::Test {
 protected:
  // The initializer notes the current codec before the body replaces it. The other way round,
  // previous would point to the FLAC codec and the destructor would restore nothing.
  InstalledFlacCodec() : previous(&GetCustomSampleCodec()) { InstallFlacSampleCodec(); }
  // The codec is shared through free functions, so it is put back for tests that run later in the
  // same process.
  ~InstalledFlacCodec() override { SetCustomSampleCodec(previous); }
  TemporaryFolder folder;
  YCustomSampleCodec* previous;
};

}  // namespace

TEST_F(InstalledFlacCodec, APeriodLoadsWithinOneMillionth) {
  YSignalGenerator g;
  LoadFlacSample(g, MonoFlac(folder, N));
  ASSERT_TRUE(g.Custom.SamplePresent);
  // The bound covers two errors: truncation loses up to one step, about 1.2e-7, and scaling by
  // 8388605 loses up to about 3.6e-7 near full scale.
  for (int i = 0; i < N; ++i) ASSERT_NEAR(g.Custom.Sample[i], Value(i), 1e-6) << i;
}

TEST_F(InstalledFlacCodec, SettingsStoreTheSampleAsFlacAndReloadItWithin24BitSteps) {
  YSignalGenerator g;
  LoadFlacSample(g, MonoFlac(folder, N));
  // Two overs, set after the load because the 24-bit stream cannot carry them; they show that
  // saving clips.
  g.Custom.Sample[10] = 1.5f;
  g.Custom.Sample[11] = -1.5f;
  YXMLItem saved("Signal");
  g.Store(YStoreContext{YStoreContext::kSaving, &saved});
  const YXMLItem* sample = saved.FindSubItem(YString("CustomSample"));
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(AttributeNames(*sample), (std::vector<std::string>{"Depth", "flac"}));
  YMemoryStream bytes;
  sample->WriteValueToStream(bytes, true);
  // Must stop the test on a short value, as the next line reads four bytes through the raw
  // pointer.
  ASSERT_GE(bytes.GetSize(), 4);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.GetData()), 4), "fLaC");

  YSignalGenerator reloaded;
  reloaded.Store(YStoreContext{0, &saved});
  ASSERT_TRUE(reloaded.Custom.SamplePresent);
  for (int i = 0; i < N; ++i) {
    // 1.5 comes back as 8388605 * 256 / 2147483647, about 0.99999964, and as a float that lies
    // exactly on the three-step bound.
    const double expected = i == 10 ? 1.0 : i == 11 ? -1.0 : g.Custom.Sample[i];
    // The truncation toward zero and the 8388605 of 8388608 steps: at most three steps.
    ASSERT_NEAR(reloaded.Custom.Sample[i], expected, 3 / 8388608.0) << i;
  }
  // An over is written as full scale, 8388605 of 8388607.
  EXPECT_FLOAT_EQ(reloaded.Custom.Sample[10], static_cast<float>(8388605.0 * 256 / 2147483647.0));
}

TEST_F(InstalledFlacCodec, TheOlderRawFormStillLoadsUnchanged) {
  // A state as builds without the encoder saved it: the floats themselves, no "flac" mark.
  YSignalGenerator source;
  for (int i = 0; i < N; ++i) source.Custom.Sample[i] = static_cast<float>(Value(i));
  // Writing into the array does not mark it as present, so the flag is set by hand before saving.
  source.Custom.SamplePresent = true;
  // Setting a codec returns the one it replaces. Without a codec Store writes the floats
  // themselves; the codec goes back before the load, which thus meets raw data with FLAC support
  // installed.
  YCustomSampleCodec* installed = SetCustomSampleCodec(nullptr);
  YXMLItem raw("Signal");
  source.Store(YStoreContext{YStoreContext::kSaving, &raw});
  SetCustomSampleCodec(installed);
  const YXMLItem* sample = raw.FindSubItem(YString("CustomSample"));
  ASSERT_NE(sample, nullptr);
  ASSERT_EQ(AttributeNames(*sample), std::vector<std::string>{"Depth"});

  YSignalGenerator loaded;
  loaded.Store(YStoreContext{0, &raw});
  ASSERT_TRUE(loaded.Custom.SamplePresent);
  EXPECT_TRUE(std::equal(source.Custom.Sample, source.Custom.Sample + N, loaded.Custom.Sample));
}

TEST_F(InstalledFlacCodec, ALongerStreamStopsAtTheLimitAndGivesSilence) {
  // 50000 frames are six periods and 848 frames more.
  const std::string stream = MonoFlac(folder, 50000);
  YSampleBuffer decoded;
  // A limit of N + 1 is enough to tell a stream that is too long from one of exactly N frames,
  // without decoding the rest. The extra frame is the start of the second period, hence Value(0)
  // below.
  ReadBytes(decoded, stream, [](YSampleBuffer& target, YStream& source) { ReadFlacSamplesUpTo(target, source, N + 1); });
  EXPECT_EQ(decoded.GetLength(), N + 1);
  EXPECT_NEAR(decoded.GetChannel(0)[N], Value(0), 1e-6);
  YSignalGenerator g;
  // A value other than zero beforehand proves that the load overwrote the old sample with silence.
  g.Custom.Sample[7] = 0.5f;
  LoadFlacSample(g, stream);
  EXPECT_TRUE(g.Custom.SamplePresent);
  EXPECT_TRUE(std::all_of(g.Custom.Sample, g.Custom.Sample + N, [](float v) { return v == 0.0f; }));
}

TEST_F(InstalledFlacCodec, CorruptStreamsRaiseTheReadersTextAndChangeNothing) {
  std::string damaged = MonoFlac(folder, N);
  damaged.resize(damaged.size() / 3);
  // The marker alone, bytes without the marker, and the first 42 bytes of a real stream: marker 4,
  // block header 4 and stream information 34, so the description is whole but no audio follows.
  for (const std::string& bytes : {std::string("fLaC"), std::string(200, '\x5a'), damaged.substr(0, 42)}) {
    YSignalGenerator g;
    // Gives the generator a state that differs from a new one, so that a failed load which reset
    // the settings would be seen.
    g.Edited.Shape = 3.0;
    g.ApplyEditedSettings();
    g.UpdateTable();
    ExpectYException([&] { LoadFlacSample(g, bytes); }, "Could not load FLAC file.");
    EXPECT_EQ(g.Edited.Shape, 3.0);
    EXPECT_FALSE(g.Custom.SamplePresent);
  }
}
