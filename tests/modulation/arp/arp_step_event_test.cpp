#include <gtest/gtest.h>

#include "modulation/arp/ArpFixtures.h"
#include "support/OnAThreadOfBlocks.h"

namespace {

class StepListener : public YTrackedObject {
 public:
  void OnStep(YEventRecord&) { ++steps; }
  std::int32_t steps = 0;
};

class ArpStepEvent : public ::testing::Test, public ArpFixture {};

// The steps a block takes are never posted from the block's thread nor lost: the storage step
// posts one event for them, once.
TEST_F(ArpStepEvent, StepsOfABlockArePostedOnceByTheStorageStep) {
  StepListener listener;
  arp.StepEvent.AddHandler(&listener, &StepListener::OnStep);
  Press(60);
  for (const BlockThreadCase& where : kBlockThreadCases) {
    SCOPED_TRACE(where.what);
    OnAThreadOfBlocks(where, [&] { Play(48000, 512); });
    ASSERT_FALSE(plugin.events.empty()) << "no step taken";
    plugin.events.clear();
    EXPECT_EQ(arp.StepEvent.GetPendingCount(), 0) << "posted by the block's thread";
    arp.ProcessUpdate();
    arp.ProcessUpdate();
    EXPECT_EQ(arp.StepEvent.GetPendingCount(), 1);
    listener.steps = 0;
    GlobalEventQueue().ExecuteAll();
    EXPECT_EQ(listener.steps, 1);
  }
}

}  // namespace
