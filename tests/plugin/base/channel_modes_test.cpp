/*
 * Checks how the channel modes route a signal into the processing and back: which channels, or
 * which of mid and side, are processed, and what the remaining ones carry. Each test picks a mode
 * and a simple transform, calls Reconfigure so that the routing is set up for them, then sends
 * blocks through the adapter and compares the output with values worked out by hand or with a
 * second run. The later tests add what has to stay aligned with the processed signal: in-place
 * buffers, a side chain, the bypass crossfade, the audition difference and the delay of
 * unprocessed surround channels.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/ProcessingPlugin.h"

namespace {

using Transform = ProcessingPlugin::Transform;

class ChannelModes : public ::testing::Test, public ProcessingFixture {
 protected:
  // Runs one block of constant left and right through the mode and returns the two outputs.
  std::pair<float, float> Run(std::int32_t mode, Transform transform, float left, float right) {
    // The mode is only a setting until Reconfigure runs, so it must be set before that call;
    // otherwise the block would still go through the previous routing.
    plugin->SetChannelModeSetting(mode);
    plugin->transform = transform;
    Reconfigure();
    HostBuffers in(1, 2, 2, 64);
    HostBuffers out(1, 2, 2, 64);
    in.Fill(0, left);
    in.Fill(1, right);
    adapter.ProcessAudio(in.Get(), out.Get(), 64);
    // With separate output buffers the host's input must come back unchanged, even in modes that
    // turn left and right into mid and side.
    EXPECT_EQ(in.Channel(0), std::vector<float>(64, left)) << mode;
    EXPECT_EQ(in.Channel(1), std::vector<float>(64, right)) << mode;
    return {out.Channel(0)[63], out.Channel(1)[63]};
  }
};

TEST_F(ChannelModes, EveryModeMatchesItsReference) {
  Bind();
  const float left = 1.0f;
  const float right = 0.5f;
  // With 1.0 and 0.5, mid is 0.75 and side is 0.25; mid + side gives back left and mid - side
  // gives back right.
  const float mid = (left + right) * 0.5f;
  const float side = (left - right) * 0.5f;
  // Identity shows that encoding and decoding cancel out, Silence leaves only what goes around the
  // processing, and Double shows which part was processed.
  const std::pair<Transform, std::function<float(float)>> transforms[] = {
      {Transform::Identity, [](float x) { return x; }},
      {Transform::Silence, [](float) { return 0.0f; }},
      {Transform::Double, [](float x) { return 2.0f * x; }}};
  for (const auto& [transform, f] : transforms) {
    // The index is the mode number, so the order of the rows matters. Doubling in mode 3 gives 1.5
    // + 0.25 = 1.75 on the left and 1.5 - 0.25 = 1.25 on the right.
    const std::pair<float, float> expected[YAudioPlugin::kChannelModeCount - 2] = {
        {f(left), f(right)},                  // "Left + Right"
        {f(left), right},                     // "Left"
        {left, f(right)},                     // "Right"
        {f(mid) + side, f(mid) - side},       // "Mono"
        {mid + f(side), mid - f(side)},       // "Stereo"
        {f(mid) + f(side), f(mid) - f(side)}, // "Mono + Stereo"
        {f(left), f(-right)},                 // "Left + Right (neg)"
        {f(left), 0.0f},                      // "Left & zero Right"
        {0.0f, f(right)},                     // "Right & zero Left"
        {f(mid), f(mid)},                     // "Mono & zero Stereo"
        {f(side), -f(side)},                  // "Stereo & zero Mono"
    };
    for (std::int32_t mode = 0; mode < YAudioPlugin::kChannelModeCount - 2; ++mode) {
      const auto [outLeft, outRight] = Run(mode, transform, left, right);
      EXPECT_FLOAT_EQ(outLeft, expected[mode].first) << "mode " << mode << " transform " << static_cast<int>(transform);
      EXPECT_FLOAT_EQ(outRight, expected[mode].second) << "mode " << mode << " transform " << static_cast<int>(transform);
    }
  }
  // Surround and ambisonics with two channels and a maximum of 2: set up as "Left + Right".
  for (std::int32_t mode : {11, 12}) {
    const auto [outLeft, outRight] = Run(mode, Transform::Double, left, right);
    // GetChannelMode reports the mode in effect, which here differs from the setting of 11 or 12.
    EXPECT_EQ(plugin->GetChannelMode(), 0);
    EXPECT_FLOAT_EQ(outLeft, 2.0f);
    EXPECT_FLOAT_EQ(outRight, 1.0f);
  }
}

// A block of a signal that differs from sample to sample and between the channels.
void FillDistinct(HostBuffers& buffers, std::int32_t block) {
  // The pattern depends only on the block number and the position, so two buffers filled for the
  // same block are identical. The periods of 23 and 7 differ, so swapped channels would show.
  for (std::int32_t i = 0; i < buffers.samples; ++i) {
    buffers.Channel(0)[i] = static_cast<float>((block * buffers.samples + i) % 23) * 0.043f - 0.5f;
    buffers.Channel(1)[i] = 0.3f - static_cast<float>((block * buffers.samples + i) % 7) * 0.091f;
  }
}

TEST_F(ChannelModes, EveryModeGivesTheSameSamplesInPlaceAsApart) {
  Bind();
  plugin->transform = Transform::Double;
  for (std::int32_t mode = 0; mode < YAudioPlugin::kChannelModeCount - 2; ++mode) {
    plugin->SetChannelModeSetting(mode);
    Reconfigure();
    for (std::int32_t block = 0; block < 3; ++block) {
      HostBuffers in(1, 2, 2, 96);
      HostBuffers apart(1, 2, 2, 96);
      HostBuffers inPlace(1, 2, 2, 96);
      FillDistinct(in, block);
      FillDistinct(inPlace, block);
      adapter.ProcessAudio(in.Get(), apart.Get(), 96);
      // The same plug-in runs the block a second time, so the comparison holds only if nothing
      // carries over from the first call; the test sets no latency for that reason.
      adapter.ProcessAudio(inPlace.Get(), inPlace.Get(), 96);
      EXPECT_EQ(inPlace.Channel(0), apart.Channel(0)) << "mode " << mode << " block " << block;
      EXPECT_EQ(inPlace.Channel(1), apart.Channel(1)) << "mode " << mode << " block " << block;
    }
  }
}

// With a side-chain bus the routing encodes the side chain in place of its own copy: the caller's
// side chain stays as it was, and the main bus gives the same samples in place as apart.
TEST_F(ChannelModes, WithASideChainEveryModeLeavesItAndGivesTheSameSamplesInPlace) {
  Bind();
  plugin->transform = Transform::Double;
  plugin->SetInputBusCount(2);
  for (std::int32_t mode = 0; mode < YAudioPlugin::kChannelModeCount - 2; ++mode) {
    plugin->SetChannelModeSetting(mode);
    Reconfigure();
    ASSERT_EQ(plugin->GetInputBusCount(), 2);
    HostBuffers in(2, 2, 2, 96);
    HostBuffers apart(1, 2, 2, 96);
    FillDistinct(in, 0);
    for (std::int32_t c = 0; c < 2; ++c) in.Fill(c, 0.25f * static_cast<float>(c + 1), 1);
    HostBuffers inPlace = in;
    // Copying HostBuffers also copies its pointers, which still lead to the data of in. Without
    // this step the in-place run would write into in; the four entries are two channels for each
    // of two buses.
    for (std::int32_t i = 0; i < 4; ++i) inPlace.pointers[static_cast<std::size_t>(i)] = inPlace.data[static_cast<std::size_t>(i)].data();
    adapter.ProcessAudio(in.Get(), apart.Get(), 96);
    adapter.ProcessAudio(inPlace.Get(), inPlace.Get(), 96);
    EXPECT_EQ(inPlace.Channel(0), apart.Channel(0)) << "mode " << mode;
    EXPECT_EQ(inPlace.Channel(1), apart.Channel(1)) << "mode " << mode;
    for (std::int32_t c = 0; c < 2; ++c) {
      EXPECT_EQ(in.Channel(c, 1), std::vector<float>(96, 0.25f * static_cast<float>(c + 1))) << "mode " << mode;
      // The in-place call passes the side-chain pointers along with the main ones, so this catches
      // a routing that writes its encoded side chain back to the host.
      EXPECT_EQ(inPlace.Channel(c, 1), in.Channel(c, 1)) << "mode " << mode;
    }
  }
}

TEST_F(ChannelModes, InPlaceTheCrossfadeBackFromBypassStartsFromTheDrySignal) {
  ProcessingPlugin& p = Bind();
  p.transform = Transform::Double;
  for (std::int32_t mode : {3, 4}) {
    p.SetChannelModeSetting(mode);
    Reconfigure();
    p.SetBypassValue(true);
    // The switch takes effect at the first block; the crossfade into bypass then runs to its end.
    std::int32_t block = 0;
    // The limit of 30 blocks, 3840 samples, ends the loop even if the crossfade stalls, and the
    // asserts below then report it. At 48000 Hz the fade takes 2400 samples, or 19 blocks.
    do {
      HostBuffers buffers(1, 2, 2, 128);
      FillDistinct(buffers, block);
      adapter.ProcessAudio(buffers.Get(), buffers.Get(), 128);
    } while (++block < 30 && static_cast<double>(p.GetBypassCrossfade()) < 0.9999999999);
    ASSERT_EQ(p.GetBypassState(), 1) << mode;
    ASSERT_GE(static_cast<double>(p.GetBypassCrossfade()), 0.9999999999) << mode;
    p.SetBypassValue(false);
    HostBuffers buffers(1, 2, 2, 128);
    FillDistinct(buffers, block);
    // Keeps the samples from before the call. Only its data is read below, since its copied
    // pointers still lead to the buffers being processed.
    const HostBuffers dry = buffers;
    adapter.ProcessAudio(buffers.Get(), buffers.Get(), 128);
    // w = 0 at the first sample: the dry input exactly, though the processing wrote over it.
    EXPECT_EQ(buffers.Channel(0)[0], dry.data[0][0]) << mode;
    EXPECT_EQ(buffers.Channel(1)[0], dry.data[1][0]) << mode;
    EXPECT_NE(buffers.Channel(0)[127], dry.data[0][127]) << mode;
  }
}

TEST_F(ChannelModes, MonoOfEqualChannelsOutputsTheProcessedMidOnBoth) {
  Bind();
  const auto [outLeft, outRight] = Run(3, Transform::Double, 0.5f, 0.5f);
  EXPECT_FLOAT_EQ(outLeft, 1.0f);
  EXPECT_FLOAT_EQ(outRight, 1.0f);
  // Only mid reaches the processing, as a single channel. Side is 0 for equal inputs, so both
  // outputs are 2 * 0.5 = 1.
  EXPECT_EQ(plugin->GetProcessChannelCount(), 1);
}

TEST_F(ChannelModes, AuditionDifferenceOfATransparentPluginWithLatencyIsSilent) {
  ProcessingPlugin& p = Bind();
  p.latency = 37;
  p.SetAuditionDifference(1);
  p.transform = Transform::Delay;
  Reconfigure();
  ASSERT_EQ(p.GetDifferenceDelayLines().GetCount(), 2);
  for (int block = 0; block < 4; ++block) {
    HostBuffers in(1, 2, 2, 100);
    HostBuffers out(1, 2, 2, 100);
    for (int i = 0; i < 100; ++i) {
      // The periods of 17 and 5 do not divide the latency of 37, so a missing delay could not
      // cancel out by chance. Blocks of 100 also make the delay lines carry samples from one block
      // to the next.
      in.Channel(0)[i] = static_cast<float>((block * 100 + i) % 17) * 0.1f;
      in.Channel(1)[i] = -static_cast<float>((block * 100 + i) % 5) * 0.2f;
    }
    adapter.ProcessAudio(in.Get(), out.Get(), 100);
    EXPECT_EQ(out.Channel(0), std::vector<float>(100, 0.0f)) << block;
    EXPECT_EQ(out.Channel(1), std::vector<float>(100, 0.0f)) << block;
  }
}

TEST_F(ChannelModes, SurroundWithThreeOfSixChannelsProcessesThemPackedAndDelaysTheRest) {
  ProcessingPlugin& p = Bind(48000.0, 6, 8);
  p.SetChannelModeSetting(YAudioPlugin::kSurroundChannelMode);
  for (std::int32_t c : {1, 3, 5}) p.GetSurroundSettings().channelEnabled[c] = 0;
  p.GetSurroundSettings().values[2] = 0.5;
  p.latency = 10;
  p.transform = Transform::Double;
  Reconfigure();
  ASSERT_EQ(p.GetProcessedChannelCount(), 6);
  // Channels 0, 2 and 4 stay enabled, so three of the six reach the processing, packed without
  // gaps: its second input is channel 2, which holds 3.
  ASSERT_EQ(p.GetProcessChannelCount(), 3);
  ASSERT_EQ(p.GetChannelModeDelayLines().GetCount(), 6);
  HostBuffers in(1, 6, 6, 64);
  HostBuffers out(1, 6, 6, 64);
  for (int c = 0; c < 6; ++c) in.Fill(c, static_cast<float>(c + 1));
  adapter.ProcessAudio(in.Get(), out.Get(), 64);
  ASSERT_NE(p.lastInputs, nullptr);
  EXPECT_EQ(p.lastInputs[0][0], 1.0f);
  EXPECT_EQ(p.lastInputs[1][0], 3.0f);
  EXPECT_EQ(p.lastInputs[2][0], 5.0f);
  EXPECT_EQ(out.Channel(0)[20], 2.0f);
  // 3 * 2 * 0.5 = 3, while channels 0 and 4 are just doubled.
  EXPECT_EQ(out.Channel(2)[20], 3.0f);  // processed, then its volume of 0.5
  EXPECT_EQ(out.Channel(4)[20], 10.0f);
  for (int c : {1, 3, 5}) {
    // With a latency of 10, samples 0 to 9 are still the silence of the delay line, and sample 10
    // is the first input sample.
    EXPECT_EQ(out.Channel(c)[9], 0.0f) << c;
    EXPECT_EQ(out.Channel(c)[10], static_cast<float>(c + 1)) << c;
  }
}

}  // namespace
