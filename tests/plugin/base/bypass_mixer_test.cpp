/*
 * Runs audio through a host adapter and checks what the bypass lets out: the processed signal, the
 * dry input or a crossfade of the two. The ramp that Block feeds gives each input sample its own
 * value, so an output sample shows which input it came from and how late it is. The tests set the
 * bypass value first and then run a block, because the switch and the crossfade advance while
 * audio is processed. One test calls ApplyBypass directly instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/ProcessingPlugin.h"

namespace {

using Transform = ProcessingPlugin::Transform;

class BypassMixer : public ::testing::Test, public ProcessingFixture {
 protected:
  // One block of n samples of the ramp 1, 2, 3, ... (continued across blocks) through the host.
  std::vector<float> Block(std::int32_t n, bool inPlace = false) {
    HostBuffers in(1, 2, 2, n);
    HostBuffers out(1, 2, 2, n);
    // The clock ends on the block's last sample, so sample i of n is clock - n + 1 + i. Floats
    // hold these whole numbers exactly, which allows exact comparisons.
    for (std::int32_t i = 0; i < n; ++i) in.Channel(0)[i] = in.Channel(1)[i] = static_cast<float>(++clock);
    adapter.ProcessAudio(in.Get(), inPlace ? in.Get() : out.Get(), n);
    return inPlace ? in.Channel(0) : out.Channel(0);
  }
  std::int64_t clock = 0;
};

TEST_F(BypassMixer, TheCrossfadeTakesFiftyMilliseconds) {
  ProcessingPlugin& p = Bind(48000.0);
  p.transform = Transform::Double;
  Block(256);
  p.SetBypassValue(true);
  Block(1024);
  EXPECT_EQ(p.GetBypassState(), 1);
  EXPECT_NEAR(p.GetBypassCrossfade(), 1024.0 * 20.0 / 48000.0, 1e-4);
  EXPECT_NEAR(p.GetBypassCrossfade(), 0.4267, 1e-4);
  const int callsBefore = p.calls;
  Block(1024);
  // 1024 + 1024 + 352 = 2400 samples, or 0.05 s at 48000 Hz, so the crossfade ends with this
  // block.
  Block(352);
  EXPECT_GE(static_cast<double>(p.GetBypassCrossfade()), 0.9999999999);
  // Finished without latency lines: processing stops and the output is the input.
  const int callsAtEnd = p.calls;
  EXPECT_EQ(callsAtEnd, callsBefore + 2);
  const std::vector<float> out = Block(64);
  EXPECT_EQ(p.calls, callsAtEnd);
  EXPECT_EQ(out[0], static_cast<float>(clock - 63));
}

TEST_F(BypassMixer, APlugInSetUpBypassedPassesTheDrySignalFromTheFirstBlock) {
  ProcessingPlugin& p = Bind(48000.0);
  p.transform = Transform::Double;
  // As a load leaves it: bypassed before the set-up, no block run since.
  p.SetBypassValue(true);
  p.Setup();
  const int calls = p.calls;
  const std::vector<float> out = Block(64);
  EXPECT_EQ(p.GetBypassState(), 1);
  EXPECT_EQ(p.calls, calls);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(out[i], static_cast<float>(clock - 63 + i)) << i;
}

TEST_F(BypassMixer, SwitchingBackMidwayRestartsFromTheDrySignal) {
  ProcessingPlugin& p = Bind(48000.0);
  p.transform = Transform::Double;
  Block(256);
  p.SetBypassValue(true);
  Block(1200);
  p.SetBypassValue(false);
  const std::vector<float> out = Block(16);
  // The 1200 samples before had taken the crossfade to 0.5. Reading 16 / 2400 = 0.0067 here shows
  // that switching back starts from 0 and does not carry on from the middle.
  EXPECT_NEAR(p.GetBypassCrossfade(), 16.0 * 20.0 / 48000.0, 1e-6);
  // w = 0 at the first sample: the dry input exactly.
  EXPECT_EQ(out[0], static_cast<float>(clock - 15));
  EXPECT_GT(out[15], static_cast<float>(clock));
}

TEST_F(BypassMixer, WithLatencyTheDrySignalLagsByExactlyTheLatency) {
  ProcessingPlugin& p = Bind(48000.0);
  p.latency = 64;
  p.transform = Transform::Delay;
  Reconfigure();
  ASSERT_EQ(p.GetDryDelayLines().GetCount(), 2);
  Block(512);
  p.SetBypassValue(true);
  // These 3072 samples outlast the 2400 of the crossfade.
  for (int i = 0; i < 6; ++i) Block(512);
  ASSERT_GE(static_cast<double>(p.GetBypassCrossfade()), 0.9999999999);
  const int calls = p.calls;
  const std::vector<float> out = Block(128);
  // Smart bypass with latency lines keeps processing; the output is the dry input 64 samples late.
  EXPECT_GT(p.calls, calls);
  for (int i = 0; i < 128; ++i) EXPECT_EQ(out[i], static_cast<float>(clock - 127 + i - 64)) << i;
}

TEST_F(BypassMixer, WithoutSmartBypassTheSwitchActsAtOnceOnTheDelayedDrySignal) {
  ProcessingPlugin& p = Bind(48000.0);
  p.latency = 16;
  p.SetSmartBypass(0);
  p.transform = Transform::Delay;
  Reconfigure();
  Block(256);
  p.SetBypassValue(true);
  const int calls = p.calls;
  const std::vector<float> out = Block(64);
  EXPECT_EQ(p.calls, calls);
  // The block holds 257 to 320, so out[0] is 320 - 63 - 16 = 241, a sample of the block before.
  // The delay lines must therefore be fed while the bypass is still off.
  for (int i = 0; i < 64; ++i) EXPECT_EQ(out[i], static_cast<float>(clock - 63 + i - 16)) << i;
}

TEST_F(BypassMixer, AnInPlaceHostStillGetsTheCrossfadeAgainstTheDrySignal) {
  ProcessingPlugin& p = Bind(48000.0);
  p.transform = Transform::Double;
  Block(256, true);
  p.SetBypassValue(true);
  const std::vector<float> out = Block(480, true);
  const float step = static_cast<float>(20.0 / 48000.0);
  float w = 1.0f;
  for (int i = 0; i < 480; ++i) {
    const float x = static_cast<float>(clock - 479 + i);
    // w weighs the processed signal and falls from 1, so the first sample is 2x and the last has a
    // weight of about 0.8. The dry x must come from a copy, since in-place processing writes over
    // the input.
    ASSERT_FLOAT_EQ(out[i], (2.0f * x - x) * w + x) << i;
    w = std::clamp(w - step, 0.0f, 1.0f);
  }
}

TEST_F(BypassMixer, ASecondOutputBusIsSilentWhileBypassed) {
  ProcessingPlugin* p = new ProcessingPlugin(CreationInfoFor(module));
  p->GetFeatures().maximumChannelCount = 2;
  p->SetOutputBusCount(2);
  adapter.SetPlugin(p, YString("VST3"));
  adapter.SetSampleRate(48000.0);
  adapter.UpdateChannelConfiguration(false);
  p->transform = Transform::Constant;
  p->constant = 0.5f;
  p->SetSmartBypass(0);
  p->SetBypassValue(true);
  HostBuffers in(1, 2, 2, 32);
  HostBuffers out(2, 2, 2, 32);
  in.Fill(0, 0.25f);
  // The 9.0 plays the part of old buffer content: the second bus must be overwritten with zeros,
  // not just left alone.
  out.Fill(0, 9.0f, 1);
  adapter.ProcessAudio(in.Get(), out.Get(), 32);
  EXPECT_EQ(out.Channel(0), std::vector<float>(32, 0.25f));
  EXPECT_EQ(out.Channel(0, 1), std::vector<float>(32, 0.0f));
}

TEST_F(BypassMixer, TheBusyPathCopiesOrMixesWithoutDelay) {
  ProcessingPlugin& p = Bind(48000.0);
  p.latency = 32;
  Reconfigure();
  HostBuffers in(1, 2, 2, 64);
  HostBuffers out(1, 2, 2, 64);
  in.Fill(0, 0.5f);
  p.SetBypassCrossfade(1.0f);
  p.ApplyBypass(in.Get(), out.Get(), 64, false);
  EXPECT_EQ(out.Channel(0), std::vector<float>(64, 0.5f));
  // Mid-crossfade with the bypass off: towards the output buffers' content, advancing.
  out.Fill(0, 1.5f);
  p.SetBypassState(0);
  p.SetBypassCrossfade(0.0f);
  // The mix starts at the input's 0.5 and moves towards 1.5; at sample 63 it has reached about 0.5
  // + 63 / 2400 = 0.526.
  p.ApplyBypass(in.Get(), out.Get(), 64, false);
  EXPECT_EQ(out.Channel(0)[0], 0.5f);
  EXPECT_GT(out.Channel(0)[63], 0.5f);
  EXPECT_NEAR(p.GetBypassCrossfade(), 64.0 * 20.0 / 48000.0, 1e-6);
}

}  // namespace
