#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "modulation/modulators/LFOFixtures.h"
#include "support/FailingNew.h"

namespace {

class LFOConstruction : public LFOTestBase, public ::testing::Test {};

// Every operator new of a modulator's making fails once in turn: each failure unwinds what was
// built (the sanitizer's leak check sees the rest) and leaves the plug-in's parameters without a
// handler of the half-made modulator.
TEST_F(LFOConstruction, AFailureAtAnyStepUnwindsWhatWasBuilt) {
  auto plugin = MakePlugin(1, 0);
  const std::int32_t handlers = plugin->cutoff.AppliedEvent.GetHandlerCount();
  YLFOFactory factory;
  int failures = 0;
  for (int n = 0;; ++n) {
    std::unique_ptr<YPluginFeature> made;
    bool failed = false;
    {
      FailingAllocation failing(n);
      try {
        made.reset(factory.CreateLFO(*plugin, 0));
      } catch (const std::bad_alloc&) {
        failed = true;
      }
    }
    if (!failed) {
      ASSERT_NE(made, nullptr);
      break;
    }
    ++failures;
    ASSERT_LT(n, 100000);
  }
  // The parts that come from new: the shape set, the generators, the tempo sync, the binding.
  EXPECT_GT(failures, 10);
  EXPECT_EQ(plugin->cutoff.AppliedEvent.GetHandlerCount(), handlers);
}

TEST_F(LFOConstruction, AFollowerEngineThatCannotBeMadeLeavesThePreviousOne) {
  auto plugin = MakePlugin(1, 1);
  YLFO& lfo = plugin->LFO(0);
  lfo.Mode = YLFO::Follower;
  lfo.Setup();
  const YFollowerEngine* previous = lfo.GetFollowerEngine();
  ASSERT_NE(previous, nullptr);
  for (int n : {0, 1, 5}) {
    FailingAllocation failing(n);
    EXPECT_THROW(lfo.CreateFollowerEngine(), std::bad_alloc);
  }
  EXPECT_EQ(lfo.GetFollowerEngine(), previous);
  lfo.CreateFollowerEngine();
  EXPECT_NE(lfo.GetFollowerEngine(), nullptr);
}

}  // namespace
