#include "modulation/modulators/YEqualizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "FakeBandModel.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "foundation/system/CPULevel.h"

namespace equalizer_test {

namespace {

constexpr double kRate = 48000.0;

std::vector<float> Noise(std::size_t n) {
  std::vector<float> v(n);
  std::mt19937 random(4);
  std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
  for (float& x : v) x = noise(random);
  return v;
}

// One band's section alone over the signal, from rest, in the direct form: an independent
// reference for the state-variable form the band set runs.
std::vector<float> Through(YFilterSection section, const std::vector<float>& in) {
  std::vector<float> out(in.size());
  YFilterSectionState state;
  SimdKernelTable::Get<KernelSlot::SectionProcessFloat>()(&section, &state, in.data(), out.data(),
                                                          static_cast<int>(in.size()));
  return out;
}

struct Fixture {
  explicit Fixture(std::vector<double> gains, std::int32_t formStride = 1) {
    model.gains = std::move(gains);
    equalizer.Model = &model;
    equalizer.BandCount = static_cast<std::int32_t>(model.gains.size());
    equalizer.FormStride = formStride;
    equalizer.ResetBands(0);
    equalizer.SetSampleRate(kRate);
    equalizer.PrepareChannel(state);
  }
  std::vector<float> Run(std::int32_t parity, const std::vector<float>& in) {
    std::vector<float> out(in.size());
    equalizer.ProcessChannel(parity, state, in.data(), out.data(), static_cast<std::int32_t>(in.size()));
    return out;
  }
  FakeBandModel model;
  YEqualizer equalizer;
  YEqualizerChannelState state;
};

void ExpectNear(const std::vector<float>& got, const std::vector<float>& expected, const char* what) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) ASSERT_NEAR(got[i], expected[i], 1e-5) << what << " at " << i;
}

TEST(Equalizer, SerialBandsRunOneAfterAnotherByParity) {
  const std::vector<float> in = Noise(1000);
  Fixture fixture({6.0, -3.0, 4.0});
  fixture.equalizer.GetBand(1).EnabledOdd = false;
  const YFilterSection first = fixture.equalizer.GetBand(0).Section;
  const YFilterSection second = fixture.equalizer.GetBand(1).Section;
  const YFilterSection third = fixture.equalizer.GetBand(2).Section;
  ExpectNear(fixture.Run(0, in), Through(third, Through(second, Through(first, in))), "even");
  fixture.state.Reset();
  ExpectNear(fixture.Run(1, in), Through(third, Through(first, in)), "odd");
  // Every band off for odd channels: the input passes on unchanged.
  for (auto& band : fixture.equalizer.Bands) band->EnabledOdd = false;
  fixture.state.Reset();
  EXPECT_EQ(fixture.Run(1, in), in);
}

// Bands at 0 dB pass the samples as they are: the chain gives exactly what the other bands give
// alone, and within 1e-4 dB what running every section gives (whose 0 dB arithmetic only rounds).
// A band that moves from 0 dB starts from rest: its onset differs from a band that had run all
// along by no more than the band's own effect, and once its transient has gone it is within
// 1e-4 dB of that band.
TEST(Equalizer, BandsAtZeroDecibelsPassTheSamplesAndStartFromRestWhenTheyMove) {
  const std::vector<float> in = Noise(2048);
  const std::vector<float> firstHalf(in.begin(), in.begin() + 1024), secondHalf(in.begin() + 1024, in.end());
  Fixture fixture({0.0, 6.0, 0.0, -3.0, 0.0});
  auto* kernel = SimdKernelTable::Get<KernelSlot::StateVariableSectionFloat>();
  std::vector<YStateVariableState> alone(2);
  std::vector<float> expected = firstHalf;
  kernel(&fixture.equalizer.GetBand(1).Section, &alone[0], expected.data(), expected.data(), 1024);
  kernel(&fixture.equalizer.GetBand(3).Section, &alone[1], expected.data(), expected.data(), 1024);
  const std::vector<float> got = fixture.Run(0, firstHalf);
  EXPECT_EQ(got, expected);
  // Every section through the kernel, with memories that run on across the two halves; skip
  // leaves one band out.
  std::vector<YStateVariableState> memories(5);
  auto runAll = [&](const std::vector<float>& block, std::int32_t skip) {
    std::vector<float> out = block;
    for (std::int32_t b = 0; b < 5; ++b) {
      if (b != skip) kernel(&fixture.equalizer.GetBand(b).Section, &memories[static_cast<std::size_t>(b)], out.data(), out.data(), 1024);
    }
    return out;
  };
  auto expectWithinTenThousandthDecibel = [](const std::vector<float>& a, const std::vector<float>& b, std::size_t from,
                                             const char* what) {
    for (std::size_t i = from; i < a.size(); ++i)
      ASSERT_LE(std::fabs(a[i] - b[i]), 1.2e-5 * std::fabs(b[i]) + 1e-9) << what << " at " << i;
  };
  expectWithinTenThousandthDecibel(got, runAll(firstHalf, -1), 0, "at 0 dB");
  // Band 2 moves to +4 dB between the blocks.
  fixture.model.gains[2] = 4.0;
  fixture.equalizer.CommitBands();
  const std::vector<YStateVariableState> before = memories;
  const std::vector<float> withoutTheBand = runAll(secondHalf, 2);
  memories = before;
  const std::vector<float> allAlong = runAll(secondHalf, -1);
  const std::vector<float> moved = fixture.Run(0, secondHalf);
  double effect = 0.0;
  double onset = 0.0;
  for (std::size_t i = 0; i < moved.size(); ++i) {
    effect = std::max(effect, static_cast<double>(std::fabs(allAlong[i] - withoutTheBand[i])));
    onset = std::max(onset, static_cast<double>(std::fabs(moved[i] - allAlong[i])));
  }
  EXPECT_GT(onset, 0.0);
  EXPECT_LE(onset, effect);
  // The band at 900 Hz with a Q of 1 rings out within a few hundred samples.
  expectWithinTenThousandthDecibel(moved, allAlong, 400, "moved");
}

TEST(Equalizer, ParallelBandsAverageOrSum) {
  const std::vector<float> in = Noise(700);
  for (std::int32_t mode : {1, YEqualizer::kCombineSum}) {
    Fixture fixture({6.0, -3.0});
    fixture.equalizer.Parallel = true;
    fixture.equalizer.CombineMode = mode;
    fixture.equalizer.GetBand(1).EnabledEven = false;
    const std::vector<float> first = Through(fixture.equalizer.GetBand(0).Section, in);
    std::vector<float> expected(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) expected[i] = (first[i] + in[i]) * (mode == 2 ? 1.0f : 0.5f);
    ExpectNear(fixture.Run(0, in), expected, mode == 2 ? "sum" : "mean");
  }
  // A parallel flag without a combine mode runs the bands in series.
  Fixture serial({6.0, -3.0});
  serial.equalizer.Parallel = true;
  const std::vector<float> expected =
      Through(serial.equalizer.GetBand(1).Section, Through(serial.equalizer.GetBand(0).Section, in));
  ExpectNear(serial.Run(0, in), expected, "serial");
}

// Bands without a kept form make it on every block: bit for bit the output and memories of bands
// that keep theirs, serial and parallel, over blocks of any length, a design that moves between
// them and a band whose design is not a number.
TEST(Equalizer, BandsWithoutAKeptFormPlayTheSameSamples) {
  const std::vector<double> gains = {6.0, -3.0, 4.0, 2.5, -7.0, 1.0, 9.0};
  const std::vector<float> in = Noise(1200);
  struct Row {
    std::int32_t stride;
    bool parallel;
  };
  for (const Row& row : {Row{2, false}, Row{3, false}, Row{7, false}, Row{100, false}, Row{3, true}, Row{0, true}}) {
    Fixture kept(gains);
    Fixture made(gains, row.stride);
    for (std::int32_t b = 0; b < made.equalizer.GetBandCount(); ++b) {
      const bool keeps = row.stride <= 1 || b % row.stride == 0;
      EXPECT_EQ(made.equalizer.GetBand(b).Form != nullptr, keeps) << row.stride << " band " << b;
      EXPECT_NE(kept.equalizer.GetBand(b).Form, nullptr);
    }
    for (Fixture* fixture : {&kept, &made}) {
      fixture->equalizer.Parallel = row.parallel;
      fixture->equalizer.CombineMode = row.parallel ? 1 : 0;
    }
    std::size_t done = 0;
    for (const std::size_t length : {3u, 64u, 517u, 1u, 615u}) {
      if (done == 67) {
        for (Fixture* fixture : {&kept, &made}) {
          fixture->model.gains[1] = 12.0;
          fixture->model.gains[4] = 0.0;
          fixture->equalizer.CommitBands();
          fixture->equalizer.GetBand(5).Section.c1 = std::nan("");
        }
      }
      const std::vector<float> block(in.begin() + static_cast<std::ptrdiff_t>(done),
                                     in.begin() + static_cast<std::ptrdiff_t>(done + length));
      const std::vector<float> expected = kept.Run(row.parallel ? 0 : 1, block);
      const std::vector<float> got = made.Run(row.parallel ? 0 : 1, block);
      ASSERT_EQ(got.size(), expected.size());
      EXPECT_EQ(std::memcmp(got.data(), expected.data(), got.size() * sizeof(float)), 0)
          << row.stride << (row.parallel ? " parallel" : " serial") << ", block at " << done;
      done += length;
    }
    for (std::int32_t b = 0; b < made.equalizer.GetBandCount(); ++b) {
      EXPECT_EQ(std::memcmp(&made.state.Bands[b], &kept.state.Bands[b], sizeof(YStateVariableState)), 0)
          << row.stride << " memory " << b;
    }
  }
}

// A stereo pair through ProcessTwoChannels is each channel through ProcessChannel, bit for bit in
// its samples and memories, in the SSE2 build (whose arithmetic the pair's cascade keeps in every
// build): more bands than one cascade gathers, bands at 0 dB, a band on one side only, bands
// without a kept form, a pass cascade after them, designs that move and one that is not a number
// between blocks; the arrays in place, apart, one input read by both channels, and a mono road
// that writes its input in place (channel by channel, as the plain path runs it).
TEST(Equalizer, StereoPairPlaysEachChannelsSamples) {
  SimdKernelTable::BindEverySlotAtLevel(7);
  struct Rebind {
    ~Rebind() { SimdKernelTable::BindEverySlotAtLevel(GetCPULevel()); }
  } rebind;
  std::vector<double> gains;
  for (int b = 0; b < 20; ++b) gains.push_back(b % 5 == 2 ? 0.0 : 4.0 - 0.7 * b);
  const std::vector<float> in[2] = {Noise(1300), [] {
                                      std::vector<float> v = Noise(1400);
                                      return std::vector<float>(v.begin() + 100, v.end());
                                    }()};
  enum Layout { InPlace, Apart, OneInput, MonoInPlace };
  struct Row {
    std::int32_t stride;
    bool parallel;
    bool passes;
    Layout layout;
  };
  const Row rows[] = {{1, false, false, InPlace}, {1, false, true, Apart}, {3, false, false, OneInput},
                      {4, false, true, InPlace},  {1, true, false, Apart}, {1, false, false, MonoInPlace}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "stride " << row.stride << (row.parallel ? " parallel" : " serial")
                                    << (row.passes ? " with passes" : "") << ", layout " << row.layout);
    Fixture single(gains, row.stride), pair(gains, row.stride);
    YEqualizerChannelState singleSecond, pairSecond;
    single.equalizer.PrepareChannel(singleSecond);
    pair.equalizer.PrepareChannel(pairSecond);
    for (Fixture* fixture : {&single, &pair}) {
      YEqualizer& eq = fixture->equalizer;
      eq.Parallel = row.parallel;
      eq.CombineMode = row.parallel ? 1 : 0;
      eq.GetBand(3).EnabledOdd = false;
      eq.GetBand(8).EnabledEven = false;
      if (row.passes) {
        eq.Passes = std::make_unique<YEqualizerPasses>();
        eq.Passes->HighPass.Sections[0].Design(YFilterSection::HighPass, 0.0, 80.0, kRate, 0.7);
        eq.Passes->HighPass.SectionCount = 1;
        eq.Passes->HighPass.On = true;
      }
    }
    std::vector<float> expected[2], got[2];
    std::size_t done = 0;
    for (const std::size_t length : {3u, 64u, 517u, 1u, 615u}) {
      if (done == 67) {
        for (Fixture* fixture : {&single, &pair}) {
          fixture->model.gains[1] = 12.0;
          fixture->model.gains[2] = -5.0;
          fixture->model.gains[4] = 0.0;
          fixture->equalizer.CommitBands();
          fixture->equalizer.GetBand(6).Section.c1 = std::nan("");
        }
      }
      std::vector<float> block[2];
      for (int c = 0; c < 2; ++c) {
        const std::vector<float>& from = row.layout == OneInput || row.layout == MonoInPlace ? in[0] : in[c];
        block[c].assign(from.begin() + static_cast<std::ptrdiff_t>(done),
                        from.begin() + static_cast<std::ptrdiff_t>(done + length));
      }
      const auto n = static_cast<std::int32_t>(length);
      std::vector<float> ours[2] = {block[0], block[1]}, theirs[2] = {block[0], block[1]};
      std::vector<float> oursOut[2] = {std::vector<float>(length), std::vector<float>(length)};
      std::vector<float> theirsOut[2] = {std::vector<float>(length), std::vector<float>(length)};
      const auto road = [&](std::vector<float>* samples, std::vector<float>* out, const float** x, float** y) {
        for (int c = 0; c < 2; ++c) {
          x[c] = samples[row.layout == OneInput || row.layout == MonoInPlace ? 0 : c].data();
          y[c] = row.layout == InPlace ? samples[c].data() : out[c].data();
        }
        if (row.layout == MonoInPlace) y[0] = samples[0].data();
      };
      const float* x[2];
      float* y[2];
      road(theirs, theirsOut, x, y);
      single.equalizer.ProcessChannel(0, single.state, x[0], y[0], n);
      single.equalizer.ProcessChannel(1, singleSecond, x[1], y[1], n);
      road(ours, oursOut, x, y);
      YEqualizerChannelState* const states[2] = {&pair.state, &pairSecond};
      pair.equalizer.ProcessTwoChannels(states, x, y, n);
      for (int c = 0; c < 2; ++c) {
        const bool inPlace = row.layout == InPlace || (row.layout == MonoInPlace && c == 0);
        const std::vector<float>& want = inPlace ? theirs[c] : theirsOut[c];
        const std::vector<float>& have = inPlace ? ours[c] : oursOut[c];
        expected[c].insert(expected[c].end(), want.begin(), want.end());
        got[c].insert(got[c].end(), have.begin(), have.end());
      }
      done += length;
    }
    for (int c = 0; c < 2; ++c) {
      ASSERT_EQ(got[c].size(), expected[c].size());
      EXPECT_EQ(std::memcmp(got[c].data(), expected[c].data(), got[c].size() * sizeof(float)), 0) << "channel " << c;
    }
    for (std::int32_t b = 0; b < pair.equalizer.GetBandCount(); ++b) {
      EXPECT_EQ(std::memcmp(&pair.state.Bands[b], &single.state.Bands[b], sizeof(YStateVariableState)), 0)
          << "first memory " << b;
      EXPECT_EQ(std::memcmp(&pairSecond.Bands[b], &singleSecond.Bands[b], sizeof(YStateVariableState)), 0)
          << "second memory " << b;
    }
    EXPECT_EQ(std::memcmp(pair.state.HighPass, single.state.HighPass, sizeof pair.state.HighPass), 0);
    EXPECT_EQ(std::memcmp(pairSecond.HighPass, singleSecond.HighPass, sizeof pairSecond.HighPass), 0);
  }
}

TEST(Equalizer, PassCascadesFollowTheBands) {
  const std::vector<float> in = Noise(900);
  Fixture fixture({});
  EXPECT_EQ(fixture.Run(0, in), in);
  fixture.equalizer.Passes = std::make_unique<YEqualizerPasses>();
  EXPECT_EQ(fixture.Run(0, in), in) << "made, the cascades are off";
  YEqualizerPass& highPass = fixture.equalizer.Passes->HighPass;
  highPass.Sections[0].Design(YFilterSection::HighPass, 0.0, 200.0, kRate, 0.7);
  highPass.SectionCount = 1;
  highPass.On = true;
  ExpectNear(fixture.Run(0, in), Through(highPass.Sections[0], in), "high-pass");
  fixture.equalizer.Enabled = false;
  highPass.On = false;
  EXPECT_EQ(fixture.Run(0, in), in);
}

TEST(Equalizer, ChannelStatesHoldEveryBand) {
  Fixture fixture({1.0, 2.0, 3.0, 4.0, 5.0});
  EXPECT_EQ(fixture.state.Bands.GetCount(), 5);
  EXPECT_EQ(fixture.state.Bands.GetCapacity(), 8);
  Fixture small({1.0, 2.0, 3.0});
  EXPECT_EQ(small.state.Bands.GetCapacity(), 3);
  // A band set that grew since its channel was prepared grows the state itself.
  small.equalizer.BandCount = 4;
  small.model.gains.push_back(1.0);
  small.equalizer.ResetBands(0);
  small.equalizer.CommitBands();
  const std::vector<float> in = Noise(64);
  small.Run(0, in);
  EXPECT_EQ(small.state.Bands.GetCount(), 4);
}

}  // namespace

}  // namespace equalizer_test
