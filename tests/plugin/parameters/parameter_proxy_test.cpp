/*
 * Exercises a proxy parameter that looks up its target at each call and forwards to it while
 * holding an optional lock. TestProxy hands out the target and counts the lookups, CountingLock
 * counts the lock traffic and can refuse, and the recording fixture shows which positions reached
 * the target. The cases run from no target, through locked forwarding and a refused lock, to a
 * target that calls back and one that throws.
 */
#include "plugin/parameters/YParameterProxy.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "foundation/threads/YExclusiveLock.h"
#include "plugin/parameters/YIntParameter.h"
#include "support/FakePlugin.h"
#include "support/ParameterFixtures.h"
#include "support/StringPrinting.h"

namespace {

// A proxy whose target the test sets.
class TestProxy : public YParameterProxy {
 public:
  YParameterBase* GetTarget() const override {
    ++lookups;
    return target;
  }
  YParameterBase* target = nullptr;
  // Mutable because GetTarget is const and still has to count.
  mutable std::int32_t lookups = 0;
};

// A lock that counts what is done with it.
class CountingLock : public YLockable {
 public:
  bool Lock(bool wait, bool) override {
    ++locks;
    // A refused call counts in locks too, so locks and unlocks differ by the number of refusals.
    if (!wait) ++tries;
    return !busy;
  }
  void Unlock(bool) override { ++unlocks; }
  bool busy = false;
  std::int32_t locks = 0;
  std::int32_t tries = 0;
  std::int32_t unlocks = 0;
};

void ForwardsUnderTheLock();

TEST(ParameterProxy, WithoutATargetGivesNeutralAnswersAndStillFiresApplied) {
  TestProxy proxy;
  proxy.Name = "Range 1";
  EventCounter applied;
  applied.Attach(proxy.AppliedEvent);
  EXPECT_EQ(proxy.GetNormalized(), 0.0);
  EXPECT_EQ(proxy.GetAppliedNormalized(), 0.0);
  EXPECT_EQ(proxy.GetDefaultNormalized(), 0.0);
  EXPECT_EQ(proxy.ParseNormalized(YString("0.5")), 0.0);
  EXPECT_FALSE(proxy.SetNormalized(0.4));
  EXPECT_FALSE(proxy.ApplyGainDecibels(3.0));
  EXPECT_TRUE(proxy.GetText().IsEmpty());
  EXPECT_TRUE(proxy.GetTextForNormalized(0.5).IsEmpty());
  EXPECT_TRUE(proxy.GetUnitLabel().IsEmpty());
  proxy.ApplyNormalized(0.3);
  EXPECT_EQ(applied.calls, 1);
  EXPECT_EQ(Printable(proxy.GetName(true)), "Range 1");
}

TEST(ParameterProxy, ForwardsUnderTheLockAndPostsOnlyReportedChanges) {
  // A thread that never ran a block (this test program's main thread may have) waits for the lock.
  std::thread([] { ForwardsUnderTheLock(); }).join();
}

void ForwardsUnderTheLock() {
  TestProxy proxy;
  RecordingParameter target("Gain", 0.5);
  CountingLock lock;
  proxy.target = &target;
  proxy.Lock = &lock;
  EventCounter applied;
  applied.Attach(proxy.AppliedEvent);

  EXPECT_EQ(proxy.GetNormalized(), 0.5);
  EXPECT_TRUE(proxy.SetNormalized(0.7));
  target.alwaysUnchanged = true;
  // False is the target's report of no change; the 0.9 still reaches it, as target.set shows
  // below.
  EXPECT_FALSE(proxy.SetNormalized(0.9));
  proxy.ApplyNormalized(0.7);
  EXPECT_EQ(Printable(proxy.GetText()), "700 u");
  // Text and position differ by a factor of 1000 in this fixture: 0.7 reads "700 u" and "200"
  // parses to 0.2.
  EXPECT_DOUBLE_EQ(proxy.ParseNormalized(YString("200")), 0.2);
  EXPECT_EQ(target.set, (std::vector<double>{0.7, 0.9}));
  EXPECT_EQ(target.applied, (std::vector<double>{0.7}));
  EXPECT_EQ(applied.calls, 1);
  // Six forwarded calls: one get, two sets, one apply, one text and one parse, each with its own
  // lock and unlock.
  EXPECT_EQ(lock.locks, 6);
  EXPECT_EQ(lock.unlocks, 6);
  EXPECT_EQ(lock.tries, 0);
  // The target is looked up at every call.
  EXPECT_EQ(proxy.lookups, 6);

  // A lock that cannot be had gives the neutral answer without asking for the target.
  lock.busy = true;
  EXPECT_EQ(proxy.GetNormalized(), 0.0);
  EXPECT_EQ(proxy.lookups, 6);
  // A refused lock must not be unlocked, so this count stays at 6.
  EXPECT_EQ(lock.unlocks, 6);
}

TEST(ParameterProxy, KindStepsAndNameAreItsOwn) {
  TestProxy proxy;
  proxy.Name = "Proxy";
  std::int32_t variable = 2;
  YIntParameter target(variable);
  target.Value.Max = 10;
  proxy.target = &target;
  EXPECT_EQ(proxy.GetKind(), YParameterBase::Continuous);
  EXPECT_EQ(proxy.GetStepCount(), 0);
  EXPECT_EQ(Printable(proxy.GetName(false)), "Proxy");
  EXPECT_EQ(proxy.GetValue(), nullptr);
  // The position does come from the target: 2 in a range up to 10 gives 0.2.
  EXPECT_NEAR(proxy.GetNormalized(), 0.2, 1e-12);
}

// A target that asks the proxy again from its applied handler.
class CallingBack : public YTrackedObject {
 public:
  void OnApplied(YParameterRecord&) { seen = proxy->GetNormalized(); }
  YParameterProxy* proxy = nullptr;
  // Starts at a position the proxy does not give, so 0.0 afterwards proves that the handler ran.
  double seen = -1.0;
};

TEST(ParameterProxy, ACallBackFromTheTargetGetsTheNeutralAnswer) {
  TestProxy proxy;
  RecordingParameter target("Gain", 0.5);
  proxy.target = &target;
  CallingBack back;
  back.proxy = &proxy;
  // The handler hangs on the target's event, so it runs while the proxy is still inside
  // ApplyNormalized.
  target.AppliedEvent.AddHandler(&back, &CallingBack::OnApplied);
  proxy.ApplyNormalized(0.6);
  EXPECT_EQ(back.seen, 0.0);
  EXPECT_EQ(target.applied, (std::vector<double>{0.6}));
  // Texts have their own flag: a text call may run inside a value call.
  EXPECT_EQ(proxy.GetNormalized(), 0.5);
}

class ThrowingTarget : public RecordingParameter {
 public:
  double GetNormalized() const override { throw std::runtime_error("target failed"); }
};

TEST(ParameterProxy, AThrowingTargetLeavesTheLockAndTheFlagFree) {
  TestProxy proxy;
  ThrowingTarget thrower;
  YExclusiveLock lock;
  proxy.target = &thrower;
  proxy.Lock = &lock;
  EXPECT_THROW(proxy.GetNormalized(), std::runtime_error);
  // ASSERT rather than EXPECT, because the Unlock that follows is only right if this attempt got
  // the lock.
  ASSERT_TRUE(lock.Lock(false, true));
  lock.Unlock(true);
  RecordingParameter plain("Plain", 0.25);
  proxy.target = &plain;
  // A flag left set by the exception would give the neutral 0.0 here instead of 0.25.
  EXPECT_EQ(proxy.GetNormalized(), 0.25);
}

}  // namespace
