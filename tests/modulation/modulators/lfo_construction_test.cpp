#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>

#include "modulation/modulators/LFOFixtures.h"

namespace {

// Counts down the operator new calls of the current thread while armed; the one that reaches 0
// fails as an exhausted heap would.
thread_local int allocationsBeforeFailure = -1;

}  // namespace

// The replacements take their blocks from malloc, so free is their release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (allocationsBeforeFailure >= 0 && allocationsBeforeFailure-- == 0) throw std::bad_alloc();
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
#pragma GCC diagnostic pop

namespace {

// Fails the n-th allocation of the calling thread while it lives.
class FailingAllocation {
 public:
  explicit FailingAllocation(int n) { allocationsBeforeFailure = n; }
  ~FailingAllocation() { allocationsBeforeFailure = -1; }
  FailingAllocation(const FailingAllocation&) = delete;
  FailingAllocation& operator=(const FailingAllocation&) = delete;
};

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
