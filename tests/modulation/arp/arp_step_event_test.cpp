#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "modulation/arp/ArpFixtures.h"
#include "plugin/base/YAudioThreadScope.h"
#include "support/TakenGlobalReferenceLock.h"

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
  struct Row {
    const char* what;
    bool inBlock;
    bool lockTaken;
  };
  const Row rows[] = {{"inside a block", true, false},
                      {"inside a block, the lock taken", true, true},
                      {"on a thread of blocks between blocks, the lock taken", false, true}};
  StepListener listener;
  arp.StepEvent.AddHandler(&listener, &StepListener::OnStep);
  Press(60);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    {
      std::unique_ptr<TakenGlobalReferenceLock> global;
      if (row.lockTaken) global = std::make_unique<TakenGlobalReferenceLock>();
      std::thread([&] {
        { const YAudioThreadScope ran; }
        const std::unique_ptr<YAudioThreadScope> block = row.inBlock ? std::make_unique<YAudioThreadScope>() : nullptr;
        Play(48000, 512);
      }).join();
    }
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
