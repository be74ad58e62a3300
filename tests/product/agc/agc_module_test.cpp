#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AGCFixture.h"
#include "support/AllocationCounter.h"
#include "support/StringPrinting.h"

TEST(YAGCModule, IdentityAndFactory) {
  AGCFixture fixture;
  YAGC& agc = *fixture.plugin;
  EXPECT_EQ(Printable(agc.GetName()), "YAGC");
  EXPECT_EQ(Printable(agc.GetNameTexts()[YAudioPluginCore::Identifier]), "Dynamics");
  EXPECT_EQ(agc.GetInputBusCount(), 2);
  EXPECT_EQ(agc.GetTotalInputBusCount(), 2);
  EXPECT_EQ(agc.GetFeatures().multiParameterCount, 0);
  EXPECT_NE(agc.GetFeatures().roleFlags & YAudioPlugin::FeatureSettings::IsModule, 0);
  EXPECT_NE(agc.GetFeatures().midiSettings[1] & 0x10, 0);
  EXPECT_EQ(agc.GetTailLength(), 0);
  EXPECT_TRUE(agc.IsGainCompensation());
}

TEST(YAGCModule, HostParametersInOrder) {
  struct Row {
    const char* name;
    const char* key;
    double min;
    double max;
    double value;
    bool marksPendingUpdate;
  };
  const Row rows[] = {
      {"Gain In", "GainIn", -24, 24, 0, false},
      {"Gain Out", "GainOut", -24, 24, 0, false},
      {"Range", "Range", 0, 60, 40, false},
      {"Speed", "Speed", 0.001, 10, 0.3, true},
      {"Psycho-acoustic prefiltering", "PsychoAcousticPrefiltering", 0, 1, 0, false},
      {"Set output gain", "Set", 0, 1, 0, false},
      {"Side-chain listen", "SideChainListen", 0, 1, 0, false},
  };
  AGCFixture fixture;
  YAGC& agc = *fixture.plugin;
  const std::vector<YParameter*> own = OwnParameters(agc);
  ASSERT_EQ(own.size(), std::size(rows));
  for (std::size_t i = 0; i < own.size(); ++i) {
    const Row& row = rows[i];
    YParameter& p = *own[i];
    EXPECT_EQ(Printable(YString(p.Name)), row.name) << i;
    EXPECT_EQ(Printable(YString(p.ShortName)), row.key) << row.name;
    EXPECT_EQ(p.HasFlags(YParameterBase::MarksPluginChanged), row.marksPendingUpdate) << row.name;
    if (auto* c = dynamic_cast<YFormattedParameter*>(&p)) {
      EXPECT_EQ(c->Value.Min, row.min) << row.name;
      EXPECT_EQ(c->Value.Max, row.max) << row.name;
      EXPECT_EQ(c->GetApplied(), row.value) << row.name;
    }
  }
  EXPECT_EQ(Printable(YString(agc.gainIn.HostName)), "Input");
  EXPECT_EQ(Printable(YString(agc.gainOut.HostName)), "Output");
  EXPECT_EQ(agc.set.Version, 141500);
  EXPECT_EQ(agc.sideChainListen.Version, 150000);
}

TEST(YAGCModule, WindowLengths) {
  struct Row {
    double speed;
    double rate;
    int length;
  };
  const Row rows[] = {{0.3, 48000, 14400}, {0.001, 44100, 44}, {0.00003, 48000, 1}, {10.0, 48000, 480000}};
  for (const Row& row : rows) {
    AGCFixture fixture(2, row.rate);
    AGCFixture::SetValue(fixture.plugin->speed, row.speed);
    fixture.Setup();
    EXPECT_EQ(fixture.plugin->measuredWindow.GetLength(), row.length) << row.speed;
    EXPECT_EQ(fixture.plugin->referenceWindow.GetLength(), row.length) << row.speed;
  }
}

// A Speed change resizes the filled windows in place: the mean they hold stays. A window longer
// than its room keeps its length in the block, allocating nothing, until the storage step made it.
TEST(YAGCModule, SpeedChangeKeepsTheWindows) {
  AGCFixture fixture(2, 48000.0);
  AGCFixture::SetValue(fixture.plugin->speed, 0.1);
  fixture.Setup();
  const std::vector<float> reference = WhiteNoise(9600, 0.5f, 5);
  const std::vector<float> main = WhiteNoise(9600, 0.25f, 6);
  std::vector<std::vector<float>> out(2, std::vector<float>(9600));
  fixture.Run({main, main}, {&reference, &reference}, out, 0, 9600, 512);
  YMovingAverage& window = fixture.plugin->referenceWindow;
  const double before = window.GetSum() * window.GetInverseLength();
  AGCFixture::SetValue(fixture.plugin->speed, 0.2);
  {
    AllocationCounter counter;
    fixture.plugin->OnSetupApplied();
    EXPECT_EQ(counter.GetCount(), 0);
  }
  EXPECT_EQ(window.GetLength(), 4800) << "no room for 9,600 samples yet";
  fixture.plugin->PrepareStorage();
  EXPECT_EQ(window.GetLength(), 9600);
  EXPECT_EQ(fixture.plugin->measuredWindow.GetLength(), 9600);
  EXPECT_NEAR(window.GetSum() * window.GetInverseLength(), before, 0.05 * before);

  AGCFixture::SetValue(fixture.plugin->speed, 0.15);
  {
    AllocationCounter counter;
    fixture.plugin->OnSetupApplied();
    EXPECT_EQ(counter.GetCount(), 0);
  }
  EXPECT_EQ(window.GetLength(), 7200) << "a shorter window fits the room it has";
}

// Set on writes the gain of that block's first sample into GainOut and freezes: the input passes
// to GainOut alone. Set off returns GainOut to 0 dB and the compensation. Side-chain listen
// outputs the side-chain unscaled in both states.
TEST(YAGCModule, SetAndSideChainListen) {
  const std::size_t length = 48000;
  AGCFixture fixture(2, 48000.0, 512);
  YAGC& agc = *fixture.plugin;
  AGCFixture::SetValue(agc.speed, 0.05);
  fixture.Setup();
  const std::vector<float> reference = WhiteNoise(length, 0.4f, 7);
  std::vector<float> main = reference;
  for (float& v : main) v *= 0.5f;
  std::vector<std::vector<float>> out(2, std::vector<float>(length));
  fixture.Run({main, main}, {&reference, &reference}, out, 0, 9728, 512);

  AGCFixture::SetSwitch(agc.set, true);
  fixture.Run({main, main}, {&reference, &reference}, out, 9728, 512, 512);
  const double frozen = agc.gainOut.GetApplied();
  EXPECT_NEAR(frozen, 20.0 * std::log10(2.0), 1e-3);
  // From the first frozen block on, the input times GainOut alone.
  fixture.Run({main, main}, {&reference, &reference}, out, 10240, 1024, 512);
  const float gain = static_cast<float>(std::pow(10.0, frozen / 20.0));
  for (std::size_t i = 10240; i < 11264; ++i) ASSERT_FLOAT_EQ(out[0][i], main[i] * gain) << i;

  AGCFixture::SetSwitch(agc.sideChainListen, true);
  fixture.Run({main, main}, {&reference, &reference}, out, 11264, 512, 512);
  for (std::size_t i = 11264; i < 11776; ++i) ASSERT_EQ(out[1][i], reference[i]) << i;

  AGCFixture::SetSwitch(agc.sideChainListen, false);
  AGCFixture::SetSwitch(agc.set, false);
  fixture.Run({main, main}, {&reference, &reference}, out, 11776, 512, 512);
  EXPECT_EQ(agc.gainOut.GetApplied(), 0.0);
  EXPECT_FALSE(agc.setLatch);
  // The compensation runs again: the level reaches the reference.
  fixture.Run({main, main}, {&reference, &reference}, out, 12288, length - 12288, 512);
  EXPECT_NEAR(LevelDecibels(out[0], 40000, length), LevelDecibels(reference, 40000, length), 0.1);

  AGCFixture::SetSwitch(agc.sideChainListen, true);
  fixture.Run({main, main}, {&reference, &reference}, out, 0, 512, 512);
  for (std::size_t i = 0; i < 512; ++i) ASSERT_EQ(out[0][i], reference[i]) << i;
}

// Set leaves both windows unfed: released, they start again from the frozen gain, as if the main
// signal had played at its present level and the reference at the level the frozen gain matched
// it to, and the compensation glides from there to what both sides measure, within one window.
// Windows kept from before Set held a silent main signal against a loud reference, so a main
// signal that came in meanwhile was lifted by the whole Range until its window filled.
TEST(YAGCModule, ReleasingSetGlidesFromTheFrozenGainToTheMeasuredOne) {
  const std::size_t length = 24000;
  AGCFixture fixture(2, 48000.0, 512);
  YAGC& agc = *fixture.plugin;
  AGCFixture::SetValue(agc.speed, 0.05);
  fixture.Setup();
  const std::vector<float> reference = WhiteNoise(length, 0.4f, 3);
  std::vector<float> main = WhiteNoise(length, 0.2f, 5);
  // Silent until Set holds: the first block under Set still measures, the later ones do not.
  std::fill(main.begin(), main.begin() + 10240, 0.0f);
  std::vector<std::vector<float>> out(2, std::vector<float>(length));
  fixture.Run({main, main}, {&reference, &reference}, out, 0, 9728, 512);
  AGCFixture::SetSwitch(agc.set, true);
  fixture.Run({main, main}, {&reference, &reference}, out, 9728, 4096, 512);
  const double frozen = agc.gainOut.GetApplied();
  EXPECT_NEAR(frozen, 24.0, 1e-9) << "the silent main signal froze the highest gain GainOut holds";
  AGCFixture::SetSwitch(agc.set, false);
  fixture.Run({main, main}, {&reference, &reference}, out, 13824, length - 13824, 512);
  const double mainLevel = LevelDecibels(main, 13824, 14336);
  EXPECT_NEAR(LevelDecibels(out[0], 13824, 14336) - mainLevel, frozen, 1.0) << "the release block";
  double previous = frozen + 1.0;
  for (const std::size_t from : {std::size_t{14336}, std::size_t{14848}, std::size_t{15360}}) {
    const double lift = LevelDecibels(out[0], from, from + 512) - LevelDecibels(main, from, from + 512);
    EXPECT_LT(lift, previous) << from;
    previous = lift;
  }
  // A window (2400 samples) after the release, the reference's level.
  EXPECT_NEAR(LevelDecibels(out[0], 17000, 24000), LevelDecibels(reference, 17000, 24000), 0.5);
}

// The block that releases Set hands the frozen gain over to the compensation sample by sample:
// the gain never steps by more than GainOut's ramp from the frozen value to 0 dB over one block
// would, and the frozen gain never acts beside the compensation (whose own glide then follows a
// main signal that changed while Set held). Engaging Set holds the gain it ended with.
TEST(YAGCModule, SetEngagesAndReleasesWithoutAStep) {
  struct Case {
    bool prefiltering;
    float mainDuringSet;  // the main signal's level while Set holds, against 0.1 before
    bool prefilteringAtRelease;  // switched on with the release, as a host may in one round
  };
  for (const Case c : {Case{false, 0.1f, false}, Case{false, 0.25f, false}, Case{true, 0.1f, false},
                       Case{true, 0.03f, false}, Case{false, 0.1f, true}}) {
    SCOPED_TRACE(testing::Message() << "prefiltering " << c.prefiltering << " main " << c.mainDuringSet
                                    << " prefiltering at release " << c.prefilteringAtRelease);
    const std::size_t length = 20480;
    AGCFixture fixture(2, 48000.0, 512);
    YAGC& agc = *fixture.plugin;
    AGCFixture::SetValue(agc.speed, 0.05);
    AGCFixture::SetSwitch(agc.psychoAcousticPrefiltering, c.prefiltering);
    fixture.Setup();
    std::vector<float> main = Sine(length, 1000.0, 48000.0, 0.1f);
    const std::vector<float> reference = Sine(length, 1000.0, 48000.0, 0.4f);
    for (std::size_t i = 10240; i < length; ++i) main[i] *= c.mainDuringSet / 0.1f;
    std::vector<std::vector<float>> out(2, std::vector<float>(length));
    fixture.Run({main, main}, {&reference, &reference}, out, 0, 9728, 512);
    AGCFixture::SetSwitch(agc.set, true);
    fixture.Run({main, main}, {&reference, &reference}, out, 9728, 2560, 512);
    const double frozen = std::pow(10.0, agc.gainOut.GetApplied() / 20.0);
    EXPECT_NEAR(frozen, 4.0, 0.05);
    AGCFixture::SetSwitch(agc.set, false);
    if (c.prefilteringAtRelease) AGCFixture::SetSwitch(agc.psychoAcousticPrefiltering, true);
    fixture.Run({main, main}, {&reference, &reference}, out, 12288, length - 12288, 512);
    // The gain where the sine is far from its zero crossings, from the last live block before Set
    // to two blocks after the release.
    const double rampStep = std::fabs(frozen - 1.0) / 512.0;
    double last = -1.0;
    std::size_t lastAt = 0;
    double largest = 0.0;
    for (std::size_t i = 9216; i < 13312; ++i) {
      if (std::fabs(main[i]) < 0.7 * c.mainDuringSet && std::fabs(main[i]) < 0.07) continue;
      const double gain = out[0][i] / main[i];
      if (i >= 12288 && i < 12800) {
        ASSERT_LE(gain, 1.05 * std::max(frozen, 0.4 / c.mainDuringSet)) << "the release block, " << i;
      }
      if (last >= 0.0) largest = std::max(largest, std::fabs(gain - last) / static_cast<double>(i - lastAt));
      last = gain;
      lastAt = i;
    }
    // A main signal that changed while Set held moves the compensation at its own pace after.
    if (c.mainDuringSet == 0.1f) {
      EXPECT_LE(largest, rampStep);
    }
  }
}

// A mono module measures its one channel without the 1/C of several.
TEST(YAGCModule, MonoMatchesItsReference) {
  const std::size_t length = 24000;
  AGCFixture fixture(1, 48000.0);
  AGCFixture::SetValue(fixture.plugin->speed, 0.05);
  fixture.Setup();
  const std::vector<float> reference = Sine(length, 440.0, 48000.0, 0.5f);
  const std::vector<float> main = Sine(length, 440.0, 48000.0, 0.125f);
  std::vector<std::vector<float>> out(1, std::vector<float>(length));
  fixture.Run({main}, {&reference}, out, 0, length, 256);
  EXPECT_NEAR(LevelDecibels(out[0], 12000, length), LevelDecibels(reference, 12000, length), 0.1);
}

// From the first block after set-up on nothing is taken from the heap: not through a Speed
// sweep up to its longest window, not through Set and listening.
TEST(YAGCModule, ProcessingAllocatesNothing) {
  if (!AllocationCounter::kAvailable) GTEST_SKIP() << "needs a sanitizer build";
  const std::size_t length = 4096;
  AGCFixture fixture(2, 192000.0, 512);
  YAGC& agc = *fixture.plugin;
  AGCFixture::SetSwitch(agc.psychoAcousticPrefiltering, true);
  fixture.Setup();
  std::vector<float> reference = WhiteNoise(length, 0.4f, 8);
  std::vector<float> main = WhiteNoise(length, 0.2f, 9);
  std::vector<std::vector<float>> out(2, std::vector<float>(length));
  float* inputs[4] = {main.data(), main.data(), reference.data(), reference.data()};
  float* outputs[2] = {out[0].data(), out[1].data()};
  const auto run = [&](std::int32_t block) {
    for (std::int32_t at = 0; at + block <= static_cast<std::int32_t>(length); at += block) {
      float* in[4] = {inputs[0] + at, inputs[1] + at, inputs[2] + at, inputs[3] + at};
      float* o[2] = {outputs[0] + at, outputs[1] + at};
      agc.ProcessSignal(in, o, block);
    }
  };
  run(512);
  AllocationCounter counter;
  for (double speed : {0.001, 10.0, 0.3, 0.002, 5.0}) {
    AGCFixture::SetValue(agc.speed, speed);
    agc.OnSetupApplied();
    run(1024);
  }
  agc.set.SetNormalized(1.0);
  run(4096);
  agc.sideChainListen.SetNormalized(1.0);
  run(777);
  agc.set.SetNormalized(0.0);
  run(2048);
  EXPECT_EQ(counter.GetCount(), 0);
}
