/*
 * Lets one thread set eight meters in turn while another drains their marks, then checks that each
 * meter came through and that no mark was dropped.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <set>
#include <thread>

#include "plugin/base/YMeterMarks.h"
#include "plugin/parameters/YFormattedParameter.h"
#include "support/PluginFixtures.h"

namespace {

// The audio thread sets meters while the interface timer drains their marks and reads them.
TEST(MeterMarksThreads, MarksSetOnTheAudioThreadAreDrainedOnTheTimerWithoutLoss) {
  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  RecordingPlugin plugin(CreationInfoFor(module));
  plugin.sampleRate = 48000.0;
  plugin.YAudioPluginBase::Setup_Locked();
  constexpr int kMeters = 8;
  std::deque<double> values(kMeters, 0.0);
  std::deque<YFormattedParameter> meters;
  // Adding at the end of a deque does not move its elements, so meters already made keep their
  // addresses.
  for (int m = 0; m < kMeters; ++m) meters.emplace_back(values[m], 0.0, 1.0);
  std::atomic<bool> done{false};
  std::set<const YParameterBase*> drained;
  double seen = 0.0;
  std::thread audio([&] {
    for (int block = 0; block < 20000; ++block) {
      YFormattedParameter& meter = meters[block % kMeters];
      // The value alternates by round, 0.25 for blocks 0 to 7 and 0.75 for 8 to 15, because a
      // meter that does not move is not marked.
      plugin.SetMeterValueDecay(meter, 0.25 + 0.5 * ((block / kMeters) % 2), 64);
    }
    done.store(true);
  });
  while (!done.load()) {
    plugin.GetMeterMarks().Drain([&](YParameterBase* meter) {
      drained.insert(meter);
      seen += static_cast<YFormattedParameter*>(meter)->GetApplied();
    });
  }
  audio.join();
  // Takes marks set after the loop's last drain.
  plugin.GetMeterMarks().Drain([&](YParameterBase* meter) { drained.insert(meter); });
  EXPECT_EQ(drained.size(), static_cast<std::size_t>(kMeters));
  EXPECT_EQ(plugin.GetMeterMarks().GetDroppedCount(), 0);
  EXPECT_GE(seen, 0.0);
}

}  // namespace
