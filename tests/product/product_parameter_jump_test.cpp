#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/system/MessageBox.h"
#include "plugin/base/YAudioPlugin.h"
#include "product/CreatePluginInstance.h"
#include "support/PluginFixtures.h"
#include "support/QuietInterface.h"

namespace {

constexpr float kSine = 0.5f;  // −6 dBFS

// The whole product, stereo at 48 kHz, with its update step run only where the test says: which
// sets a block sees does not depend on a timer thread.
struct TimedProduct {
  TimedProduct() {
    plugin = CreatePluginInstance(YPluginCreationInfo(nullptr, YString("Kelvory"), YString("Kelvory")));
    host.SetPlugin(plugin, YString("VST3"));
    host.SetSampleRate(48000.0);
    host.SetChannelCounts(2, 2);
    host.UpdateChannelConfiguration(false);
  }
  // One block of a 997 Hz sine; the output's peak (non-finite output counts as 1e30).
  double Process(int frames) {
    for (int i = 0; i < frames; ++i) {
      in[0][i] = in[1][i] = kSine * static_cast<float>(std::sin(phase));
      phase += 2.0 * M_PI * 997.0 / 48000.0;
    }
    float* inputs[2] = {in[0].data(), in[1].data()};
    float* outputs[2] = {out[0].data(), out[1].data()};
    host.ProcessAudio(inputs, outputs, frames);
    double peak = 0.0;
    for (const std::vector<float>& channel : out) {
      for (int i = 0; i < frames; ++i) {
        const float v = channel[static_cast<std::size_t>(i)];
        peak = std::max(peak, std::isfinite(v) && std::fpclassify(v) != FP_SUBNORMAL ? std::fabs(static_cast<double>(v)) : 1e30);
      }
    }
    return peak;
  }
  // The blocks a round's sets land in: one before the update step, one after it.
  double Jump() {
    const double before = Process(256);
    host.OnTimer();
    return std::max(before, Process(256));
  }
  // The settings held: six blocks to settle, each with its update step, then the peak of four.
  double Rest() {
    for (int block = 0; block < 6; ++block) {
      Process(512);
      host.OnTimer();
    }
    double rest = 0.0;
    for (int block = 0; block < 4; ++block) rest = std::max(rest, Process(512));
    return rest;
  }
  // What the settings reach at rest from nothing: the state saved and loaded into a new instance.
  double SettingsRest() {
    YMemoryStream state;
    EXPECT_TRUE(host.SaveSettings(state));
    TimedProduct copy;
    EXPECT_TRUE(copy.host.LoadSettings(state.GetData(), state.GetSize()));
    return copy.Rest();
  }

  ManualTimers timers;
  QuietInterface host;
  YAudioPlugin* plugin = nullptr;
  std::vector<float> in[2] = {std::vector<float>(512), std::vector<float>(512)};
  std::vector<float> out[2] = {std::vector<float>(512), std::vector<float>(512)};
  double phase = 0.0;
};

double Decibels(double x) { return 20.0 * std::log10(std::max(x, 1e-30)); }

// Rounds of 100 random full-range sets, then the blocks they land in (one before the update step,
// one after it), then the settings held: the jump must stay within 12 dB of the louder of what
// the settings before and after reach at rest and the input. What the instance plays at rest must
// be what its settings play: the same state loaded into a new instance gives the same level. Both
// failed from round 9 of this sequence while a host's Enabled switch of a chain module did not
// reach the routing: the instance went on running every module, its output dying away (−54 dBFS
// and falling by round 44, where its settings play +10.7 dBFS) and jumping back up when sets
// opened a path (round 47: +11.6 dBFS between rests of −52.4 and −58.3 dBFS).
// One sequence of 48 rounds, checked a stretch of rounds a case so that the cases run on several
// shards: each case plays the rounds before its stretch as they were played (the same sets,
// blocks and saves, so it reaches its first round in the same state, to the bit), without the new
// instance that checks a round's settings, which costs most of a round.
struct RoundStretch {
  int first;
  int end;
};

class ProductParameterJumps : public testing::TestWithParam<RoundStretch> {};

TEST_P(ProductParameterJumps, AJumpStaysNearWhatTheSettingsReachAtRest) {
  const YMessageBoxPresenter previous = SetMessageBoxPresenter([](const YString&) {});
  TimedProduct product;
  std::mt19937 random(7);
  std::uniform_int_distribution<std::int32_t> row(0, product.plugin->GetHostParameterCount() - 1);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const double gap = std::pow(10.0, 12.0 / 20.0);
  // Below this, the level at rest is a filter's tail still dying away in one of the two.
  const double audible = std::pow(10.0, -30.0 / 20.0);
  double restBefore = kSine;
  for (int round = 0; round < GetParam().end; ++round) {
    for (int i = 0; i < 100; ++i) {
      // The value first, then the row: the order the sequence's figures were taken in.
      const float value = unit(random);
      product.plugin->SetParameterFromHost(0, row(random), value);
    }
    const double jump = product.Jump();
    const double rest = product.Rest();
    if (round < GetParam().first) {
      // The save the checked rounds make, without the new instance that loads it.
      YMemoryStream state;
      ASSERT_TRUE(product.host.SaveSettings(state));
      restBefore = rest;
      continue;
    }
    ASSERT_LT(rest, 1e30) << "round " << round << ": output not finite, or subnormal, at rest";
    const double settings = product.SettingsRest();
    if (std::max(rest, settings) > audible) {
      EXPECT_NEAR(Decibels(rest), Decibels(settings), 3.0) << "round " << round << ": at rest, against its settings";
    }
    EXPECT_LE(jump, std::max({restBefore, rest, static_cast<double>(kSine)}) * gap)
        << "round " << round << ": jump " << Decibels(jump) << " dBFS, rest before " << Decibels(restBefore)
        << ", after " << Decibels(rest);
    restBefore = rest;
  }
  SetMessageBoxPresenter(previous);
}

// Every round of the sequence in one stretch, of about equal cost: the later rounds check more
// (their new instances run more modules), and the second stretch plays the first's rounds too (a
// played round costs about a seventh of a checked one). More stretches cost more than their
// shorter cases save on two cores.
constexpr RoundStretch kStretches[] = {{0, 27}, {27, 48}};
static_assert([] {
  int next = 0;
  for (const RoundStretch& stretch : kStretches) {
    if (stretch.first != next || stretch.end <= next) return false;
    next = stretch.end;
  }
  return next == 48;
}());

INSTANTIATE_TEST_SUITE_P(Stretches, ProductParameterJumps, testing::ValuesIn(kStretches),
                         [](const testing::TestParamInfo<RoundStretch>& info) {
                           return "From" + std::to_string(info.param.first) + "To" + std::to_string(info.param.end);
                         });

}  // namespace
