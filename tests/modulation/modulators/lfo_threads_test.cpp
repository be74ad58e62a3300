#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/events/YEventQueue.h"
#include "foundation/math/SharedRandomState.h"
#include "foundation/threads/YLocker.h"
#include "modulation/modulators/LFOFixtures.h"
#include "modulation/parameters/NotifyGenerator.h"
#include "plugin/links/YParameterLink.h"
#include "support/AllocationCounter.h"
#include "support/LockOrderChecker.h"

namespace {

class LFOSetupThreads : public LFOTestBase, public ::testing::Test {};
class LFOBlockThreads : public LFOTestBase, public ::testing::Test {};

// Two plug-ins set their modulators up on two threads at once: every draw of the shared generator
// goes to exactly one set-up, so together they took the sequence's first draws, none twice.
TEST_F(LFOSetupThreads, ConcurrentSetUpsNeverShareADraw) {
  constexpr std::int32_t kModulators = 8;
  constexpr std::int32_t kRounds = 40;
  auto first = MakePlugin(0, kModulators);
  auto second = MakePlugin(0, kModulators);
  // Made once here: what draws at its making (the envelope's tremolo shape).
  for (auto* plugin : {first.get(), second.get()}) {
    for (std::int32_t i = 0; i < kModulators; ++i) plugin->LFO(i).Setup();
  }
  constexpr std::uint64_t kSeed = 424242;
  SharedRandomState = kSeed;
  std::vector<std::uint32_t> drawn[2];
  const auto run = [&](LFOPlugin& plugin, std::vector<std::uint32_t>& draws) {
    for (std::int32_t round = 0; round < kRounds; ++round) {
      for (std::int32_t i = 0; i < kModulators; ++i) {
        YLFO& lfo = plugin.LFO(i);
        lfo.Setup();
        draws.push_back(static_cast<std::uint32_t>(lfo.RandomizerPart.StepKeys[0]));
        draws.push_back(static_cast<std::uint32_t>(std::ldexp(lfo.RandomizerPart.CurrentValue, 32)));
      }
    }
  };
  std::thread other([&] { run(*second, drawn[1]); });
  run(*first, drawn[0]);
  other.join();
  std::vector<std::uint32_t> all(drawn[0]);
  all.insert(all.end(), drawn[1].begin(), drawn[1].end());
  std::vector<std::uint32_t> expected;
  std::uint64_t state = kSeed;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const std::uint32_t r = NextRandom48(state);
    expected.push_back(r == 0xFFFFFFFFu ? 0 : r);
  }
  std::sort(all.begin(), all.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(all, expected);
}

// The editor moves the shape while a modulator's blocks run on another thread: the storage step
// renders each change and the blocks take it by an exchange, never waiting for a lock nor
// allocating; the table-update request and the harmonics flag pass between the threads without a
// lock, and the last change reaches the table.
TEST_F(LFOBlockThreads, ShapeEditsWhileBlocksRunReachTheTable) {
  auto plugin = MakePlugin(1, 1);
  YLFO& lfo = plugin->LFO(0);
  lfo.Setup(48000.0, 512);
  lfo.Mode = YLFO::Normal;
  YSignalGenerator& generator = lfo.Generator;
  LockOrderChecker checker;
  std::atomic<bool> editing{true};
  int allocations = 0;
  std::thread audio([&] {
    LockOrderChecker::MarkAudioThread();
    AllocationCounter counter;
    while (editing.load(std::memory_order_acquire)) lfo.ProcessBlock(nullptr, 64, 2);
    lfo.ProcessBlock(nullptr, 64, 2);
    allocations = counter.GetCount();
  });
  for (int i = 0; i < 200; ++i) {
    generator.Edited.Shape = (i % 15) + 0.5;
    ApplyGenerator(&generator);
    NotifyGenerator(&generator, i % 2 == 0);
    plugin->PrepareStorage();
    std::this_thread::yield();
  }
  editing.store(false, std::memory_order_release);
  audio.join();
  EXPECT_EQ(checker.GetAudioThreadWaits(), 0);
  if (AllocationCounter::kAvailable) {
    EXPECT_EQ(allocations, 0);
  }
  EXPECT_FALSE(generator.TableDirty);
  const float* table = generator.GetTable();
  const std::vector<float> reached(table, table + YSignalGenerator::kLength);
  generator.UpdateTable();
  EXPECT_TRUE(std::equal(reached.begin(), reached.end(), generator.GetTable()));
  GlobalEventQueue().ExecuteAll();
}

// While another thread edits the modulator's link list, a block neither waits for the list nor
// writes a target; the next block after the edit writes it.
TEST_F(LFOBlockThreads, ABlockPassesOverALinkListBeingEdited) {
  auto plugin = MakePlugin(1, 1);
  YLFO& lfo = plugin->LFO(0);
  lfo.Setup(48000.0, 512);
  auto made = std::make_unique<YParameterLink>(plugin.get());
  made->ParameterIndex = plugin->cutoff.HostIndex;
  made->FullRange = 2;
  made->Value.Value.Assign(0.3);
  made->Range.Value.Assign(0.5);
  lfo.AppendLink(std::move(made));
  // A follower value of 1 that the mode leaves as it is: the link moves the cutoff to 0.8.
  lfo.Mode = YLFO::Follower;
  lfo.FollowerPart.FollowerMode = 9;
  const auto block = [&] {
    lfo.FollowerValue = 1.0;
    lfo.ProcessBlock(nullptr, 0, 2);
  };
  LockOrderChecker checker;
  std::atomic<bool> held{false};
  std::atomic<bool> blocked{false};
  std::thread editor([&] {
    YLocker locker(&lfo.ListLock);
    held.store(true, std::memory_order_release);
    // Long enough for a block that waited to be seen waiting.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (!blocked.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until) std::this_thread::yield();
  });
  double during = -1.0;
  std::thread audio([&] {
    LockOrderChecker::MarkAudioThread();
    while (!held.load(std::memory_order_acquire)) std::this_thread::yield();
    block();
    during = plugin->cutoff.GetNormalized();
    blocked.store(true, std::memory_order_release);
  });
  audio.join();
  editor.join();
  EXPECT_EQ(checker.GetAudioThreadWaits(), 0);
  EXPECT_DOUBLE_EQ(during, 0.5);
  block();
  EXPECT_NEAR(plugin->cutoff.GetNormalized(), 0.8, 1e-12);
}

}  // namespace
