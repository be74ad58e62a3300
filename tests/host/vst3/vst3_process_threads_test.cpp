#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "KelvoryLibrary.h"

namespace {

constexpr vst3::ParamID kProgramChangeID = 32766;
constexpr vst3::ParamID kBypassID = 32767;

class VST3ProcessThreads : public ::testing::Test {
 protected:
  FakeHostContext host;
};

// A host switches the bypass and changes programs in its blocks while its UI thread loads states:
// the blocks that meet a load find their locks busy, and the load writes the bypass the switch
// sets. The switch waits for a block that holds the locks, and the last one sent stands.
TEST_F(VST3ProcessThreads, BypassAndProgramOfBlocksBesideLoadsWaitForTheLocks) {
  KelvoryInstance kelvory(host);
  kelvory.Start(48000.0, 256);
  MemoryBStream saved;
  ASSERT_EQ(kelvory.component->getState(&saved), vst3::kResultOk);
  constexpr int kLoads = 200;
  std::atomic<int> loads{0};
  std::atomic<bool> lastBypass{false};
  std::thread audio([&] {
    StereoBlock block(256);
    block.FillInput([](std::int32_t, std::int32_t i) { return 0.5f * std::sin(0.01f * i); });
    FakeParameterChanges changes;
    block.data.inputParameterChanges = &changes;
    for (int b = 0; loads.load() < kLoads || b < 200; ++b) {
      changes.queues.clear();
      changes.Add(kBypassID, {{0, (b % 3 == 0) ? 1.0 : 0.0}});
      changes.Add(kProgramChangeID, {{0, (b % 4) / 128.0}});
      kelvory.Process(block);
      lastBypass.store(b % 3 == 0);
    }
    // A switch of a block that may still have met the last load lands under it when the block took
    // the locks first: the last switch comes after the last load.
    changes.queues.clear();
    changes.Add(kBypassID, {{0, lastBypass.load() ? 0.0 : 1.0}});
    kelvory.Process(block);
    lastBypass.store(!lastBypass.load());
  });
  for (; loads.load() < kLoads; loads.fetch_add(1)) {
    saved.position = 0;
    EXPECT_EQ(kelvory.component->setState(&saved), vst3::kResultOk);
    host.Tick();
  }
  audio.join();
  // Blocks with nothing to change, the timer ticking between them, until the controller shows the
  // last switch: the first block that finds its locks free applies what waited, and the timer
  // tells the controller.
  const double last = lastBypass.load() ? 1.0 : 0.0;
  StereoBlock block(256);
  FakeParameterChanges none;
  block.data.inputParameterChanges = &none;
  for (int b = 0; b < 2000 && kelvory.controller->getParamNormalized(kBypassID) != last; ++b) {
    kelvory.Process(block);
    host.Tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(kelvory.controller->getParamNormalized(kBypassID), last);
}

}  // namespace
