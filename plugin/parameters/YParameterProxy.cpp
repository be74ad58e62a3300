/*
 * Passes parameter operations on to a target parameter, one at a time per busy flag and under the
 * target's lock when there is one. A thread that may not wait and finds the flag or the lock taken
 * leaves its set, apply or sync as a bit and a value in waiting, and answers reads from the
 * waiting or last kept values. The next value operation that reaches the target makes what waits
 * before its own call, then keeps fresh readings. Text operations have a flag of their own and
 * touch neither the waiting nor the kept values.
 */
#include "plugin/parameters/YParameterProxy.h"

#include "foundation/threads/YAdoptedLock.h"
#include "plugin/base/YAudioThreadScope.h"
#include "plugin/parameters/YParameterOwner.h"

namespace {

// The value operations without a result forward a dummy one.
struct Nothing {};

// Claims a busy flag for the calling thread, so that a flag held by this thread (a re-entry) is
// told from one another thread holds (forwarding at this moment).
class ForwardScope {
 public:
  explicit ForwardScope(std::atomic<std::intptr_t>& flag) : flag(flag) {
    std::intptr_t holder = 0;
    claimed = flag.compare_exchange_strong(holder, Me(), std::memory_order_acquire);
    reentry = !claimed && holder == Me();
  }
  ForwardScope(const ForwardScope&) = delete;
  ForwardScope& operator=(const ForwardScope&) = delete;
  ~ForwardScope() {
    // Only the scope that claimed the flag clears it, so a re-entry that ends leaves the outer
    // claim in force.
    if (claimed) flag.store(0, std::memory_order_release);
  }
  bool IsClaimed() const { return claimed; }
  bool IsReentry() const { return reentry; }

 private:
  static std::intptr_t Me() {
    // The address of a thread-local object differs between running threads and is never 0, the
    // value of a free flag.
    static thread_local const char token = 0;
    return reinterpret_cast<std::intptr_t>(&token);
  }
  std::atomic<std::intptr_t>& flag;
  bool claimed = false;
  bool reentry = false;
};

}  // namespace

template <class Result, class Call, class Afterwards, class Elsewhere>
Result YParameterProxy::Forward(std::atomic<std::intptr_t>& busy, Result fallback, Call call, Afterwards afterwards,
                                Elsewhere elsewhere) const {
  const bool inBlocks = !YAudioThreadScope::MayWait();
  ForwardScope scope(busy);
  // A re-entry gets the fallback even in a block: the outer call on this thread is still at work.
  // Outside blocks a busy flag gives the fallback too, and nothing is left waiting.
  if (!scope.IsClaimed()) return inBlocks && !scope.IsReentry() ? elsewhere() : fallback;
  YLockable* lock = GetLock();
  if (lock != nullptr && !lock->Lock(!inBlocks && !ShouldTryLock(), true)) return inBlocks ? elsewhere() : fallback;
  YAdoptedLock held(lock);
  Result result = fallback;
  if (YParameterBase* target = GetTarget()) {
    // What waits is older than this call: made first, it never lands on this call's value later.
    if (&busy == &Busy) MakeWaiting(*target);
    result = call(*target);
    if (&busy == &Busy) Keep(*target);
  }
  // Runs with the flag still claimed, so a handler that calls back into an operation on the same
  // flag gets its fallback. It also runs when there is no target, with the fallback as the result.
  afterwards(result);
  return result;
}

void YParameterProxy::MakeWaiting(YParameterBase& target) const {
  // Takes all bits at once and before any work, so a post that fails below can leave its bit again
  // without being wiped here.
  const std::uint32_t bits = waiting.exchange(0, std::memory_order_acq_rel);
  if (bits == 0) return;
  auto& self = const_cast<YParameterProxy&>(*this);
  // Sync goes before set: with an edited value of 0.2 and a set of 0.7 waiting, the target applies
  // 0.2 and then has 0.7 as its edited value.
  if ((bits & WaitingSync) != 0) target.SyncApplied();
  bool post = (bits & WaitingPost) != 0;
  if ((bits & WaitingSet) != 0 && target.SetNormalized(waitingSet.load(std::memory_order_relaxed))) post = true;
  if (post) PostChange();
  if ((bits & WaitingApply) != 0) {
    target.ApplyNormalized(waitingApply.load(std::memory_order_relaxed));
    self.NotifyApplied();
  }
}

void YParameterProxy::PostChange() const {
  auto& self = const_cast<YParameterProxy&>(*this);
  // The bit carries no value; the next value operation to reach the target tries the post again.
  if (!self.PostValueChanged()) Leave(WaitingPost, nullptr, 0.0, 0);
}

void YParameterProxy::Keep(const YParameterBase& target) const {
  keptEdited.store(target.GetNormalized(), std::memory_order_relaxed);
  keptApplied.store(target.GetAppliedNormalized(), std::memory_order_relaxed);
  keptDefault.store(target.GetDefaultNormalized(), std::memory_order_relaxed);
}

// Each kind has one slot, so the latest value wins: sets of 0.3 and 0.6 leave only 0.6. The value
// is stored before its bit is released, so whoever acquires the bit also sees the value.
void YParameterProxy::Leave(std::uint32_t bit, std::atomic<double>* slot, double x, std::uint32_t superseded) const {
  if (slot != nullptr) slot->store(x, std::memory_order_relaxed);
  waiting.fetch_and(~superseded, std::memory_order_relaxed);
  waiting.fetch_or(bit, std::memory_order_release);
  const_cast<YParameterProxy&>(*this).OnLeftWaiting();
}

double YParameterProxy::WaitingEdited() const {
  const std::uint32_t bits = waiting.load(std::memory_order_acquire);
  return (bits & WaitingSet) != 0 ? waitingSet.load(std::memory_order_relaxed) : keptEdited.load(std::memory_order_relaxed);
}

double YParameterProxy::WaitingApplied() const {
  const std::uint32_t bits = waiting.load(std::memory_order_acquire);
  // Tested first because MakeWaiting applies last, after any sync.
  if ((bits & WaitingApply) != 0) return waitingApply.load(std::memory_order_relaxed);
  // A sync waits before any set that waits: it applies the edited value of its own time.
  if ((bits & WaitingSync) != 0) return keptEdited.load(std::memory_order_relaxed);
  return keptApplied.load(std::memory_order_relaxed);
}

void YParameterProxy::TakeWaiting() {
  if (!IsWaiting()) return;
  // The call itself is empty, as Forward makes what waits before it. When a block finds the target
  // taken again, the owner is told once more, so the values get another try.
  Forward(
      Busy, Nothing{}, [](YParameterBase&) { return Nothing{}; }, [](Nothing&) {},
      [this] {
        OnLeftWaiting();
        return Nothing{};
      });
}

void YParameterProxy::ApplyNormalized(double x) {
  Forward(
      Busy, Nothing{},
      [x](YParameterBase& target) {
        target.ApplyNormalized(x);
        return Nothing{};
      },
      [this](Nothing&) { NotifyApplied(); },
      [this, x] {
        // An apply replaces a sync that waits.
        Leave(WaitingApply, &waitingApply, x, WaitingSync);
        return Nothing{};
      });
}

bool YParameterProxy::SetNormalized(double x) {
  return Forward(
      Busy, false, [x](YParameterBase& target) { return target.SetNormalized(x); },
      [this](bool& changed) {
        if (changed) PostChange();
      },
      [this, x] {
        // Compared with what the edited value will be once the waiting set is made: with 0.2 kept,
        // a first set of 0.5 returns true and a second one false.
        const bool changed = x != WaitingEdited();
        Leave(WaitingSet, &waitingSet, x, 0);
        return changed;
      });
}

// Even a read changes the target when something waits: the waiting values are made first and may
// raise events.
double YParameterProxy::GetAppliedNormalized() const {
  return Forward(
      Busy, 0.0, [](YParameterBase& target) { return target.GetAppliedNormalized(); }, [](double&) {},
      [this] { return WaitingApplied(); });
}

double YParameterProxy::GetNormalized() const {
  return Forward(
      Busy, 0.0, [](YParameterBase& target) { return target.GetNormalized(); }, [](double&) {},
      [this] { return WaitingEdited(); });
}

void YParameterProxy::SyncApplied() {
  Forward(
      Busy, Nothing{},
      [](YParameterBase& target) {
        target.SyncApplied();
        return Nothing{};
      },
      [](Nothing&) {},
      [this] {
        // After a set that waits, the sync applies that set's value; otherwise the target's edited
        // value of now, before any later set.
        if ((waiting.load(std::memory_order_acquire) & WaitingSet) != 0) {
          Leave(WaitingApply, &waitingApply, waitingSet.load(std::memory_order_relaxed), WaitingSync);
        } else {
          // Comes after any apply that waits and overrides it, so that one is dropped.
          Leave(WaitingSync, nullptr, 0.0, WaitingApply);
        }
        return Nothing{};
      });
}

void YParameterProxy::ResetRamp() {
  Forward(Busy, Nothing{}, [](YParameterBase& target) {
    target.ResetRamp();
    return Nothing{};
  });
}

double YParameterProxy::GetDefaultNormalized() const {
  // No operation leaves a default waiting, so a block that cannot reach the target gets the last
  // one kept.
  return Forward(
      Busy, 0.0, [](YParameterBase& target) { return target.GetDefaultNormalized(); }, [](double&) {},
      [this] { return keptDefault.load(std::memory_order_relaxed); });
}

void YParameterProxy::Clamp() {
  // The readings are kept after the call, so a value the target has clamped is what blocks read
  // from then on.
  Forward(Busy, Nothing{}, [](YParameterBase& target) {
    target.Clamp();
    return Nothing{};
  });
}

void YParameterProxy::RefreshAttachment() {
  Forward(Busy, Nothing{}, [](YParameterBase& target) {
    target.RefreshAttachment();
    return Nothing{};
  });
}

bool YParameterProxy::ApplyGainDecibels(double gain) {
  return Forward(Busy, false, [gain](YParameterBase& target) { return target.ApplyGainDecibels(gain); });
}

YString YParameterProxy::GetText() const {
  // With TextBusy, a handler that runs inside a value operation is not turned away by Busy when it
  // asks for the text.
  return Forward(TextBusy, YString(), [](YParameterBase& target) { return target.GetText(); });
}

YString YParameterProxy::GetTextForNormalized(double x) const {
  return Forward(TextBusy, YString(), [x](YParameterBase& target) { return target.GetTextForNormalized(x); });
}

double YParameterProxy::ParseNormalized(const YString& text) const {
  // The target's own reading of the text counts, not the plain number of the base class; 0.0 when
  // the target cannot be reached.
  return Forward(TextBusy, 0.0, [&text](YParameterBase& target) { return target.ParseNormalized(text); });
}

YString YParameterProxy::GetUnitLabel() const {
  return Forward(TextBusy, YString(), [](YParameterBase& target) { return target.GetUnitLabel(); });
}
