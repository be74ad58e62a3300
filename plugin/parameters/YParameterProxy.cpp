#include "plugin/parameters/YParameterProxy.h"

#include "foundation/threads/YAdoptedLock.h"
#include "foundation/threads/YBusyScope.h"

namespace {


// The value operations without a result forward a dummy one.
struct Nothing {};

}  // namespace

template <class Result, class Call, class Afterwards>
Result YParameterProxy::Forward(std::atomic<std::int32_t>& busy, Result fallback, Call call,
                                Afterwards afterwards) const {
  YBusyScope scope(busy);
  if (!scope.IsClaimed()) return fallback;
  const bool onlyTry = ShouldTryLock();
  YLockable* lock = GetLock();
  if (lock != nullptr && !lock->Lock(!onlyTry, true)) return fallback;
  YAdoptedLock held(lock);
  Result result = fallback;
  if (YParameterBase* target = GetTarget()) result = call(*target);
  afterwards(result);
  return result;
}

void YParameterProxy::ApplyNormalized(double x) {
  Forward(
      Busy, Nothing{},
      [x](YParameterBase& target) {
        target.ApplyNormalized(x);
        return Nothing{};
      },
      [this](Nothing&) { NotifyApplied(); });
}

bool YParameterProxy::SetNormalized(double x) {
  return Forward(
      Busy, false, [x](YParameterBase& target) { return target.SetNormalized(x); },
      [this](bool& changed) {
        if (changed) PostValueChanged();
      });
}

double YParameterProxy::GetAppliedNormalized() const {
  return Forward(Busy, 0.0, [](YParameterBase& target) { return target.GetAppliedNormalized(); });
}

double YParameterProxy::GetNormalized() const {
  return Forward(Busy, 0.0, [](YParameterBase& target) { return target.GetNormalized(); });
}

void YParameterProxy::SyncApplied() {
  Forward(Busy, Nothing{}, [](YParameterBase& target) {
    target.SyncApplied();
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
  return Forward(Busy, 0.0, [](YParameterBase& target) { return target.GetDefaultNormalized(); });
}

void YParameterProxy::Clamp() {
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
  return Forward(TextBusy, YString(), [](YParameterBase& target) { return target.GetText(); });
}

YString YParameterProxy::GetTextForNormalized(double x) const {
  return Forward(TextBusy, YString(), [x](YParameterBase& target) { return target.GetTextForNormalized(x); });
}

double YParameterProxy::ParseNormalized(const YString& text) const {
  return Forward(TextBusy, 0.0, [&text](YParameterBase& target) { return target.ParseNormalized(text); });
}

YString YParameterProxy::GetUnitLabel() const {
  return Forward(TextBusy, YString(), [](YParameterBase& target) { return target.GetUnitLabel(); });
}
