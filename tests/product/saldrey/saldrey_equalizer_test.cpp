/*
 * Runs noise, sines and constant blocks through the module and compares the result with the input,
 * with a level in decibels or with a second module. The usual path is to set up bands with
 * ActivatePeak, call MarkForUpdate so the equalizer takes them up, and play the signal with Run in
 * blocks. Some tests use the equalizer, its channel states or its band model without a plug-in.
 * Each test builds its own objects, so none depends on another's state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "SaldreyFixture.h"

namespace {

// The seed fixes the sequence within a build, but the standard leaves the distribution's
// arithmetic to the library, so results are compared with this same input and not with recorded
// samples.
std::vector<float> Noise(std::size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
  std::vector<float> x(n);
  for (float& v : x) v = uniform(random);
  return x;
}

enum class Sides { Both, Left, Right };

// The fields are set before RefreshProcessingValues is called, and the caller then has to call
// MarkForUpdate, as the tests here do.
void ActivatePeak(YEqBand& band, double frequency, double gain, Sides sides) {
  band.Enabled = true;
  band.Type = YFilterSection::Peak;
  band.X = std::log10(frequency);
  band.Y = gain;
  band.Width = BandQToWidth(1.0);
  // Both leaves the two flags set; Left clears R and Right clears L.
  band.L = sides != Sides::Right;
  band.R = sides != Sides::Left;
  band.RefreshProcessingValues();
}

}  // namespace

TEST(SaldreyEqualizer, NoActiveBandAndNoGainIsBitExact) {
  SaldreyFixture fixture;
  fixture.DisableBands();
  const std::vector<std::vector<float>> in = {Noise(4096, 1), Noise(4096, 2)};
  const auto out = fixture.Run(in, 512);
  // Vector equality on floats has no tolerance, so even a multiplication that rounds would fail.
  EXPECT_EQ(out, in);
  EXPECT_EQ(fixture.plugin->equalizer.GetActiveSections(), 0);
  EXPECT_EQ(fixture.plugin->GetTailLength(), 1024);
}

TEST(SaldreyEqualizer, PeakAtOneKilohertzRaisesSineBySixDecibels) {
  SaldreyFixture fixture;
  fixture.DisableBands();
  ActivatePeak(fixture.Band(3), 1000.0, 6.0, Sides::Both);
  fixture.plugin->equalizer.MarkForUpdate();
  const std::vector<float> sine = Sine(48000, 1000.0, 48000.0, 0.25f);
  const auto out = fixture.Run({sine, sine}, 512);
  for (std::size_t c = 0; c < 2; ++c) {
    // The first 9600 samples, 0.2 s, are left out so the filter's start-up does not enter the
    // level.
    EXPECT_NEAR(LevelDecibels(out[c], 9600, out[c].size()) - LevelDecibels(sine, 9600, sine.size()), 6.0, 0.1);
  }
  EXPECT_EQ(fixture.plugin->equalizer.GetActiveSections(), 1);
}

TEST(SaldreyEqualizer, BandOfOneSideChangesOnlyItsChannel) {
  struct Case {
    Sides side;
    bool changesLeft;
    bool changesRight;
  };
  const Case cases[] = {{Sides::Left, true, false}, {Sides::Right, false, true}};
  for (const Case& test : cases) {
    SaldreyFixture fixture;
    fixture.DisableBands();
    ActivatePeak(fixture.Band(0), 1000.0, 6.0, test.side);
    fixture.plugin->equalizer.MarkForUpdate();
    const std::vector<std::vector<float>> in = {Noise(4800, 3), Noise(4800, 4)};
    const auto out = fixture.Run(in, 480);
    EXPECT_EQ(out[0] != in[0], test.changesLeft) << static_cast<int>(test.side);
    EXPECT_EQ(out[1] != in[1], test.changesRight) << static_cast<int>(test.side);
  }
}

TEST(SaldreyEqualizer, OtherLayoutsRunSideZeroOnEveryChannel) {
  SaldreyFixture fixture(3);
  fixture.DisableBands();
  // With three channels, the flag for the left side governs them all. The band is set for the
  // right side alone, so a channel that went by the other flag would come out changed.
  ActivatePeak(fixture.Band(0), 1000.0, 6.0, Sides::Right);
  fixture.plugin->equalizer.MarkForUpdate();
  const std::vector<std::vector<float>> in = {Noise(2048, 5), Noise(2048, 6), Noise(2048, 7)};
  EXPECT_EQ(fixture.Run(in, 512), in);
}

TEST(SaldreyEqualizer, OutputGainScalesTheBlock) {
  SaldreyFixture fixture(1);
  SaldreyFixture::SetValue(fixture.plugin->equalizer.gain, 6.0);
  // Without this the gain could still be moving at the start, and the level below counts from
  // sample 0.
  fixture.plugin->equalizer.gain.ResetRamp();
  const std::vector<float> sine = Sine(4800, 440.0, 48000.0, 0.25f);
  const auto out = fixture.Run({sine}, 480);
  EXPECT_NEAR(LevelDecibels(out[0], 0, out[0].size()) - LevelDecibels(sine, 0, sine.size()), 6.0, 0.01);
}

TEST(SaldreyEqualizer, DesignInputsFromParameters) {
  struct Case {
    double shift;
    double ratio;
  };
  // The ratio is 2^(shift / 12): -24 semitones give 2^-2 = 0.25.
  const Case cases[] = {{12.0, 2.0}, {-24.0, 0.25}, {0.0, 1.0}};
  for (const Case& test : cases) {
    SaldreyFixture fixture;
    SaldreyFixture::SetValue(fixture.plugin->equalizer.shift, test.shift);
    fixture.plugin->equalizer.Update();
    EXPECT_EQ(fixture.plugin->equalizer.model.FrequencyRatio, test.ratio) << test.shift;
  }
  // An equalizer attached to nothing falls back to a ratio of 1 and full depth.
  SaldreyEqualizer unnamed;
  unnamed.Update();
  EXPECT_EQ(unnamed.model.FrequencyRatio, 1.0);
  EXPECT_EQ(unnamed.model.Depth, 1.0);
  SaldreyFixture fixture;
  SaldreyFixture::SetValue(fixture.plugin->equalizer.dryWet, 0.0);
  fixture.plugin->equalizer.Update();
  EXPECT_EQ(fixture.plugin->equalizer.model.Depth, 0.0);
}

TEST(SaldreyEqualizer, DryWetZeroLeavesActiveBandFlat) {
  SaldreyFixture fixture(1);
  ActivatePeak(fixture.Band(0), 1000.0, 6.0, Sides::Both);
  // The band stays on with its 6 dB; depth 0 scales that gain to 0 dB.
  SaldreyFixture::SetValue(fixture.plugin->equalizer.dryWet, 0.0);
  fixture.plugin->equalizer.MarkForUpdate();
  const std::vector<float> sine = Sine(9600, 1000.0, 48000.0, 0.25f);
  const auto out = fixture.Run({sine}, 480);
  EXPECT_NEAR(LevelDecibels(out[0], 4800, out[0].size()) - LevelDecibels(sine, 4800, sine.size()), 0.0, 0.01);
}

TEST(SaldreyEqualizer, SaturationRampsOverOneBlock) {
  SaldreyFixture fixture(1);
  fixture.DisableBands();
  // The input is constant, so a difference between samples comes from the changing amount. Signal
  // and block are both 512 long, which makes the ramp span the whole signal.
  const std::vector<float> in(512, 0.9f);
  SaldreyFixture::SetValue(fixture.plugin->equalizer.saturation, 0.5);
  const auto out = fixture.Run({in}, 512);
  // The first sample is still dry, the amount rises along the block, the last one is saturated.
  EXPECT_EQ(out[0][0], 0.9f);
  EXPECT_GT(std::fabs(out[0][511] - 0.9f), 1e-2f);
  for (std::size_t i = 1; i < 512; ++i) EXPECT_GE(std::fabs(out[0][i] - 0.9f), std::fabs(out[0][i - 1] - 0.9f)) << i;
  // The next block stays at the amount reached.
  const auto next = fixture.Run({in}, 512);
  EXPECT_NEAR(next[0][0], out[0][511], 1e-3);
  EXPECT_NEAR(next[0][0], next[0][511], 1e-6);
}

TEST(SaldreyEqualizer, TwoContextsEqualThePlainPath) {
  SaldreyFixture plain;
  SaldreyFixture contexts;
  for (SaldreyFixture* f : {&plain, &contexts}) {
    ActivatePeak(f->Band(2), 2000.0, -4.0, Sides::Both);
    SaldreyFixture::SetValue(f->plugin->equalizer.saturation, 0.3);
    f->plugin->equalizer.MarkForUpdate();
  }
  const std::vector<std::vector<float>> a = {Noise(4096, 8), Noise(4096, 9)};
  const std::vector<std::vector<float>> b = {Noise(4096, 10), Noise(4096, 11)};
  const auto expectedA = plain.Run(a, 512);
  // Called with null, CreateContext returns the size a context needs; given memory, it builds one
  // there.
  std::vector<unsigned char> memory(SaldreyPlugin::CreateContext(nullptr) * 2);
  SaldreyPlugin::CreateContext(memory.data());
  std::unique_ptr<SaldreyPlugin::ProcessingContext> first(new SaldreyPlugin::ProcessingContext());
  std::unique_ptr<SaldreyPlugin::ProcessingContext> second(new SaldreyPlugin::ProcessingContext());
  // The vector frees its bytes without knowing of the object in them, so the destructor has to be
  // called by hand.
  std::launder(reinterpret_cast<SaldreyPlugin::ProcessingContext*>(memory.data()))->~ProcessingContext();
  ASSERT_TRUE(contexts.plugin->PrepareContext(nullptr, *first));
  ASSERT_TRUE(contexts.plugin->PrepareContext(nullptr, *second));
  // The first context gets the signal the plain module played and must match it to the bit; the
  // second gets another signal, so its output must differ.
  const auto gotA = contexts.Run(a, 512, first.get());
  const auto gotB = contexts.Run(b, 512, second.get());
  EXPECT_EQ(gotA, expectedA);
  EXPECT_NE(gotB, gotA);
  // After a run the context has taken up the current design.
  EXPECT_EQ(first->generationSeen, contexts.plugin->equalizer.designGeneration);
}

TEST(SaldreyEqualizer, BandChangeKeepsFilterStates) {
  // A band edited mid-stream continues from the running memories: the output right after the
  // change equals that of a fresh design run over the whole signal from its start.
  SaldreyFixture edited(1);
  SaldreyFixture reference(1);
  ActivatePeak(edited.Band(0), 500.0, 6.0, Sides::Both);
  ActivatePeak(reference.Band(0), 500.0, 6.0, Sides::Both);
  // A peak of 0 dB is flat, so having this band from the start does not shape the sound. If the
  // edit at sample 1024 cleared the memories of the 500 Hz band, the samples after it would part
  // from this reference.
  ActivatePeak(reference.Band(1), 3000.0, 0.0, Sides::Both);
  edited.plugin->equalizer.MarkForUpdate();
  reference.plugin->equalizer.MarkForUpdate();
  const std::vector<float> x = Noise(2048, 12);
  const auto first = edited.Run({std::vector<float>(x.begin(), x.begin() + 1024)}, 512);
  ActivatePeak(edited.Band(1), 3000.0, 0.0, Sides::Both);
  edited.plugin->equalizer.MarkForUpdate();
  const auto second = edited.Run({std::vector<float>(x.begin() + 1024, x.end())}, 512);
  const auto whole = reference.Run({x}, 512);
  for (std::size_t i = 0; i < 1024; ++i) EXPECT_NEAR(second[0][i], whole[0][1024 + i], 1e-6f) << i;
}

TEST(SaldreyEqualizer, ChannelStatesFollowTheChannelCount) {
  SaldreyEqualizer equalizer;
  equalizer.Attach(nullptr, 10, false);
  EqChannelStates states;
  states.ResizeAndReset(equalizer.bands, 3);
  EXPECT_EQ(states.Channels.size(), 3u);
  EXPECT_EQ(states.Saturators.size(), 3u);
  EXPECT_EQ(states.Channels[2].Bands.GetCount(), SaldreyBandModel::SectionsFor(10));
  // A mark that must still be there after Resize drops two of the three channels.
  states.Saturators[0].previousValue = 1.0;
  states.Resize(equalizer.bands, 1);
  EXPECT_EQ(states.Channels.size(), 1u);
  EXPECT_EQ(states.Saturators[0].previousValue, 1.0);
}

TEST(SaldreyEqualizer, NonlinearGainBendsSmallGains) {
  struct Case {
    double shaping;
    double depth;
    double gain;
    double designed;
  };
  // ±24 dB stays ±24 dB; h > 0 bends towards x^4, h < 0 away from it.
  const Case cases[] = {{0.0, 1.0, 6.0, 6.0},     {0.0, 0.5, 6.0, 3.0},     {1.0, 1.0, 12.0, 1.5},
                        {1.0, 1.0, -24.0, -24.0}, {0.5, 1.0, 12.0, 6.75},  {-1.0, 1.0, 12.0, 22.5},
                        {-1.0, 1.0, -24.0, -24.0}, {1.0, 0.5, 24.0, 12.0}};
  // Full shaping turns 12 dB into 24 * (12 / 24)^4 = 1.5. A shaping of 0.5 lands halfway between
  // 12 and 1.5, at 6.75, and -1 gives 24 * (1 - 0.5^4) = 22.5. Depth applies after the bend: 24 dB
  // at depth 0.5 gives 12, whereas halving first would give 1.5.
  for (const Case& c : cases) {
    SaldreyBandModel model;
    model.NonlinearGain = c.shaping;
    model.Depth = c.depth;
    YEqBandDesign band;
    band.Y = c.gain;
    double frequency = 0.0, q = 0.0, designed = 0.0;
    ASSERT_TRUE(DesignFundamental(band, model.DesignInputs(48000.0), frequency, q, designed));
    EXPECT_NEAR(designed, c.designed, 1e-12) << c.shaping << " " << c.gain;
  }
}
