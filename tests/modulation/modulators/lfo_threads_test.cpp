#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/events/YEventQueue.h"
#include "foundation/math/SharedRandomState.h"
#include "modulation/modulators/LFOFixtures.h"
#include "modulation/parameters/NotifyGenerator.h"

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

// The editor moves the shape while a modulator's blocks run on another thread: the table-update
// request and the harmonics flag pass between the threads without a lock, and the last change
// reaches the table.
TEST_F(LFOBlockThreads, ShapeEditsWhileBlocksRunReachTheTable) {
  auto plugin = MakePlugin(1, 1);
  YLFO& lfo = plugin->LFO(0);
  lfo.Setup(48000.0, 512);
  lfo.Mode = YLFO::Normal;
  YSignalGenerator& generator = lfo.Generator;
  std::atomic<bool> editing{true};
  std::thread audio([&] {
    while (editing.load(std::memory_order_acquire)) lfo.ProcessBlock(nullptr, 64, 2);
    lfo.ProcessBlock(nullptr, 64, 2);
  });
  for (int i = 0; i < 200; ++i) {
    generator.Edited.Shape = (i % 15) + 0.5;
    ApplyGenerator(&generator);
    NotifyGenerator(&generator, i % 2 == 0);
    std::this_thread::yield();
  }
  editing.store(false, std::memory_order_release);
  audio.join();
  EXPECT_FALSE(generator.TableDirty);
  const float* table = generator.GetTable();
  const std::vector<float> reached(table, table + YSignalGenerator::kLength);
  generator.UpdateTable();
  EXPECT_TRUE(std::equal(reached.begin(), reached.end(), generator.GetTable()));
  GlobalEventQueue().ExecuteAll();
}

}  // namespace
