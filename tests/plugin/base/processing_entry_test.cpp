/*
 * Sends host audio blocks through an adapter's ProcessAudio into a test plug-in and checks what
 * arrives in the host's buffers. Input is screened before the plug-in sees it and output is
 * bounded on the way back, also on the paths that go around the plug-in because its settings lock
 * is held or it is not set up. Further tests cover the transport record, long blocks against
 * slices, and allocations. Latency or oversampling changed after Bind is applied with Reconfigure
 * or UpdateChannelConfiguration, except in the re-check test, where the timer picks up the new
 * latency.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "support/AllocationCounter.h"
#include "support/ProcessingPlugin.h"

namespace {

constexpr float kNaNSample = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfiniteSample = std::numeric_limits<float>::infinity();

class ProcessingEntry : public ::testing::Test, public ProcessingFixture {};

TEST_F(ProcessingEntry, GarbageAndNonFiniteInputReadsAsSilenceWithoutTouchingTheHostBuffers) {
  struct Row {
    float first;
    float middle;
    float seenFirst;
    float seenMiddle;
  };
  const Row rows[] = {{100000.5f, 1.0f, 0.0f, 0.0f},   {-100000.5f, 1.0f, 0.0f, 0.0f}, {100000.0f, 1.0f, 100000.0f, 1.0f},
                      {kNaNSample, 1.0f, 0.0f, 1.0f},         {0.5f, kNaNSample, 0.5f, 0.0f},       {0.5f, -kInfiniteSample, 0.5f, 0.0f},
                      {kInfiniteSample, 1.0f, 0.0f, 0.0f}};
  ProcessingPlugin& p = Bind();
  for (const Row& row : rows) {
    HostBuffers in(1, 2, 2, 64);
    HostBuffers out(1, 2, 2, 64);
    in.Fill(0, 1.0f);
    in.Fill(1, 0.25f);
    in.Channel(0)[0] = row.first;
    in.Channel(0)[32] = row.middle;
    const std::vector<float> before = in.Channel(0);
    const std::vector<float*> pointers = in.pointers;
    adapter.ProcessAudio(in.Get(), out.Get(), 64);
    EXPECT_EQ(out.Channel(0)[0], row.seenFirst) << row.first;
    EXPECT_EQ(out.Channel(0)[32], row.seenMiddle) << row.first << " " << row.middle;
    EXPECT_EQ(out.Channel(1)[0], 0.25f);
    EXPECT_EQ(in.pointers, pointers);
    for (int i = 0; i < 64; ++i) {
      if (std::isnan(before[i])) {
        EXPECT_TRUE(std::isnan(in.Channel(0)[i]));
      } else {
        EXPECT_EQ(in.Channel(0)[i], before[i]);
      }
    }
  }
  EXPECT_GT(p.calls, 0);
}

TEST_F(ProcessingEntry, EveryOutputIsBoundedForTheHost) {
  struct Row {
    float produced;
    float delivered;
  };
  const Row rows[] = {{1.0e6f, 100000.0f}, {-1.0e6f, -100000.0f}, {kNaNSample, 0.0f},
                      {kInfiniteSample, 100000.0f},   {-kInfiniteSample, -100000.0f},    {0.75f, 0.75f}};
  ProcessingPlugin& p = Bind();
  p.transform = ProcessingPlugin::Transform::Constant;
  for (const Row& row : rows) {
    p.constant = row.produced;
    HostBuffers in(1, 2, 2, 32);
    HostBuffers out(1, 2, 2, 32);
    in.Fill(0, 0.5f);
    in.Fill(1, 0.5f);
    adapter.ProcessAudio(in.Get(), out.Get(), 32);
    EXPECT_EQ(out.Channel(0)[5], row.delivered) << row.produced;
    EXPECT_EQ(out.Channel(1)[31], row.delivered) << row.produced;
  }
}

TEST_F(ProcessingEntry, TheBusyAndTheNotSetUpPathsAreBoundedToo) {
  ProcessingPlugin& p = Bind();
  HostBuffers in(1, 2, 2, 16);
  HostBuffers out(1, 2, 2, 16);
  in.Fill(0, kNaNSample);
  in.Fill(1, 1.0e7f);
  // A small first sample keeps channel 1 from being taken for garbage as a whole. Its later
  // samples of 1.0e7 therefore get as far as the output bound and arrive as 100000, not as 0.
  in.Channel(1)[0] = 0.5f;
  {
    LockHolder holder(*p.GetSettingsLock());
    adapter.ProcessAudio(in.Get(), out.Get(), 16);
  }
  EXPECT_EQ(out.Channel(0)[3], 0.0f);
  EXPECT_EQ(out.Channel(1)[3], 100000.0f);
  MockInterface fresh;
  // This adapter gets no sample rate, channel counts or configuration. Its output must be silence
  // and not the input, and the NaN and 3.0 put there beforehand show that the buffers are really
  // overwritten.
  auto* unset = new ProcessingPlugin(CreationInfoFor(module));
  fresh.SetPlugin(unset, YString("VST3"));
  out.Fill(0, kNaNSample);
  out.Fill(1, 3.0f);
  fresh.ProcessAudio(in.Get(), out.Get(), 16);
  EXPECT_EQ(out.Channel(0), std::vector<float>(16, 0.0f));
  EXPECT_EQ(out.Channel(1), std::vector<float>(16, 0.0f));
  EXPECT_EQ(unset->calls, 0);
}

TEST_F(ProcessingEntry, TheMusicalPositionIsMovedEarlierByTheReportedLatency) {
  ProcessingPlugin& p = Bind();
  p.latency = 512;
  Reconfigure();
  ASSERT_EQ(adapter.reportedLatency.load(), 512);
  adapter.transport.SetUnknown();
  adapter.transport.tempo = 120.0;
  adapter.transport.position = 8.0;
  HostBuffers in(1, 2, 2, 64);
  HostBuffers out(1, 2, 2, 64);
  in.Fill(0, 0.5f);
  adapter.ProcessAudio(in.Get(), out.Get(), 64);
  // At 120 quarter notes a minute, 512 samples at 48000 Hz last 0.0213333 quarters, and 8 less
  // that is 7.9786667. This falls back across the bar line at 8, so the bar start is 4 and not 8.
  EXPECT_NEAR(p.transportRecord.position, 7.9786667, 1e-7);
  EXPECT_EQ(p.transportRecord.barStart, 4.0);
  EXPECT_EQ(p.transportRecord.numerator, 4);
}

TEST_F(ProcessingEntry, TheTransportFillsInWhatTheHostLeftOut) {
  ProcessingPlugin& p = Bind(48000.0);
  p.transportRecord.SetUnknown();
  YTransportRecord host;
  host.SetUnknown();
  p.SetBlockLength(0);
  p.UpdateTransport(host);
  EXPECT_EQ(p.transportRecord.tempo, 120.0);
  EXPECT_EQ(p.transportRecord.position, 0.0);
  EXPECT_EQ(p.transportRecord.samplePosition, 0);
  // No position: the previous one advanced by the previous block (24000 samples = 1 quarter at 120).
  p.SetBlockLength(24000);
  p.UpdateTransport(host);
  EXPECT_EQ(p.transportRecord.position, 1.0);
  EXPECT_EQ(p.transportRecord.samplePosition, 24000);
  EXPECT_EQ(p.transportRecord.flags & 0x02, 0);
  // A jump of more than two quarter notes is flagged for that block only.
  host.position = 3.5;
  host.tempo = 90.0;
  p.UpdateTransport(host);
  // The jump is measured from the previous position: 3.5 lies 2.5 quarters after 1.0 and is
  // flagged, while the next step from 3.5 to 5.0 is 1.5 and is not.
  EXPECT_NE(p.transportRecord.flags & 0x02, 0);
  EXPECT_EQ(p.transportRecord.tempo, 90.0);
  EXPECT_EQ(p.transportRecord.barStart, 0.0);
  host.position = 5.0;
  p.UpdateTransport(host);
  EXPECT_EQ(p.transportRecord.flags & 0x02, 0);
  EXPECT_EQ(p.transportRecord.barStart, 4.0);
  // The play state changing sets bit 2.
  host.flags = YTransportRecord::Playing;
  p.UpdateTransport(host);
  EXPECT_EQ(p.transportRecord.flags & 0x05, 0x05);
  p.UpdateTransport(host);
  EXPECT_EQ(p.transportRecord.flags & 0x05, 0x01);
}

TEST_F(ProcessingEntry, WhileTheSettingsLockIsHeldAnEffectPassesItsInputAndAnInstrumentIsSilent) {
  ProcessingPlugin& effect = Bind();
  // Doubling would turn 0.5 into 1.0, so 0.5 in the output shows that the plug-in was passed by.
  // Its 64 samples of latency do not delay this path: a delay line starting from silence would put
  // zeros at the front.
  effect.transform = ProcessingPlugin::Transform::Double;
  effect.latency = 64;
  Reconfigure();
  HostBuffers in(1, 2, 2, 128);
  HostBuffers out(1, 2, 2, 128);
  in.Fill(0, 0.5f);
  in.Fill(1, -0.25f);
  {
    LockHolder holder(*effect.GetSettingsLock());
    // Returns while the lock is held: the holder releases only after these calls.
    adapter.ProcessAudio(in.Get(), out.Get(), 128);
    EXPECT_EQ(out.Channel(0), std::vector<float>(128, 0.5f));
    EXPECT_EQ(out.Channel(1), std::vector<float>(128, -0.25f));
  }
  FakeModule otherModule;
  MockInterface instrumentAdapter;
  auto* instrument = new ProcessingPlugin(CreationInfoFor(otherModule));
  // Having no input bus makes this plug-in an instrument here: there is nothing to pass through,
  // so a held lock gives silence in place of the 3.0 left in the buffers.
  instrument->SetInputBusCount(0);
  instrument->GetFeatures().maximumChannelCount = 2;
  instrumentAdapter.SetPlugin(instrument, YString("VST3"));
  instrumentAdapter.SetSampleRate(48000.0);
  instrumentAdapter.SetChannelCounts(2, 2);
  instrumentAdapter.UpdateChannelConfiguration(false);
  out.Fill(0, 3.0f);
  out.Fill(1, 3.0f);
  {
    LockHolder holder(*instrument->GetSettingsLock());
    instrumentAdapter.ProcessAudio(nullptr, out.Get(), 128);
  }
  EXPECT_EQ(out.Channel(0), std::vector<float>(128, 0.0f));
  EXPECT_EQ(out.Channel(1), std::vector<float>(128, 0.0f));
}

TEST_F(ProcessingEntry, AReCheckThatFallsDueWhileTheLockIsHeldRunsAtTheNextTick) {
  ProcessingPlugin& p = Bind(48000.0);
  adapter.MarkLatencyForReport(0);
  // Three blocks of 4096 make 12288 samples, so the countdown of 12000 runs out in the third. The
  // audio call only marks the re-check as due; the refresh itself is left to OnTimer.
  p.SetRecheckCountdown(12000);
  p.latency = 32;
  HostBuffers in(1, 2, 2, 4096);
  HostBuffers out(1, 2, 2, 4096);
  in.Fill(0, 0.5f);
  {
    LockHolder holder(*p.GetSettingsLock());
    for (int i = 0; i < 3; ++i) adapter.ProcessAudio(in.Get(), out.Get(), 4096);
  }
  EXPECT_TRUE(p.GetRecheckDue());
  EXPECT_EQ(p.refreshes, 0);
  // A refused refresh is counted but leaves the re-check due, so the next tick tries again.
  p.allowRefresh = false;
  adapter.OnTimer();
  EXPECT_EQ(p.refreshes, 1);
  EXPECT_TRUE(p.GetRecheckDue());
  p.allowRefresh = true;
  adapter.log.clear();
  adapter.OnTimer();
  EXPECT_EQ(p.refreshes, 2);
  EXPECT_FALSE(p.GetRecheckDue());
  EXPECT_EQ(p.GetReportedPluginLatency(), 32);
  EXPECT_EQ(p.GetDryDelayLines().GetCount(), 2);
  EXPECT_EQ(p.GetDryDelayLines()[0]->GetLength(), 32);
  EXPECT_EQ(adapter.log.front(), "latency 32");
}

// Output of one long block, or of the same signal in the given slices.
std::vector<float> RunSliced(MockInterface& adapter, const std::vector<int>& slices) {
  std::vector<float> result;
  // The phase runs on from slice to slice, so the signal depends only on the total length and not
  // on where it is cut.
  int phase = 0;
  for (int n : slices) {
    HostBuffers in(1, 2, 2, n);
    HostBuffers out(1, 2, 2, n);
    for (int i = 0; i < n; ++i, ++phase) {
      in.Channel(0)[i] = static_cast<float>(std::sin(phase * 0.05));
      in.Channel(1)[i] = static_cast<float>(std::cos(phase * 0.011));
    }
    adapter.ProcessAudio(in.Get(), out.Get(), n);
    for (int i = 0; i < n; ++i) {
      result.push_back(out.Channel(0)[i]);
      result.push_back(out.Channel(1)[i]);
    }
  }
  return result;
}

TEST(LongBlocks, ALongBlockEqualsItSliced) {
  ProcessingFixture whole;
  ProcessingFixture sliced;
  for (ProcessingFixture* instance : {&whole, &sliced}) {
    ProcessingPlugin& p = instance->Bind();
    p.SetOversamplingNormalValue(3);
    p.SetHqOversamplingValue(false);
    p.SetLimiter(1);
    p.transform = ProcessingPlugin::Transform::Double;
    instance->adapter.UpdateChannelConfiguration(false);
  }
  const int prepared = whole.plugin->GetPreparedLength();
  const std::vector<float> a = RunSliced(whole.adapter, {3 * prepared + 5});
  // The slices add up to 3 * prepared + 5, the length of the single block, and prepared has to be
  // greater than 700. The outputs are compared for exact equality without a tolerance, so state
  // carried over a cut must match too.
  const std::vector<float> b = RunSliced(sliced.adapter, {prepared, prepared, 700, prepared - 700, 5});
  ASSERT_EQ(a.size(), b.size());
  EXPECT_EQ(a, b);
}

TEST(HostileBlocks, AnyLengthRateAndFactorGivesFiniteOutputWithoutAllocating) {
  for (double rate : {8000.0, 44100.0, 384000.0}) {
    for (int index : {0, 1, 3, 8}) {
      ProcessingFixture instance;
      ProcessingPlugin& p = instance.Bind(rate);
      p.SetOversamplingNormalValue(index);
      p.SetLimiter(1);
      p.latency = 17;
      p.transform = ProcessingPlugin::Transform::Double;
      instance.adapter.UpdateChannelConfiguration(false);
      const int prepared = p.GetPreparedLength();
      for (int n : {0, 1, 7, prepared, 3 * prepared + 5}) {
        HostBuffers in(1, 2, 2, std::max(n, 1));
        HostBuffers out(1, 2, 2, std::max(n, 1));
        for (int i = 0; i < n; ++i) in.Channel(0)[i] = in.Channel(1)[i] = (i % 3 == 0) ? 4.0f : -0.5f;
        if (n > 2) in.Channel(1)[2] = kNaNSample;
        int allocations = 0;
        {
          // The count covers ProcessAudio alone: the buffers are made before this scope, and the
          // checks, whose messages may allocate, come after it.
          AllocationCounter counter;
          instance.adapter.ProcessAudio(in.Get(), out.Get(), n);
          allocations = counter.GetCount();
        }
        EXPECT_EQ(allocations, 0) << rate << " " << index << " " << n;
        for (int c = 0; c < 2; ++c)
          for (int i = 0; i < n; ++i) ASSERT_TRUE(std::isfinite(out.Channel(c)[i])) << rate << " " << index << " " << n;
      }
    }
  }
}

}  // namespace
