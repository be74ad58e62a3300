#include <algorithm>
#include <cmath>

#include "foundation/math/Bounded.h"
#include "foundation/math/SharedRandomState.h"
#include "foundation/threads/YAdoptedLock.h"
#include "foundation/threads/YBusyScope.h"
#include "plugin/base/YAudioThreadScope.h"
#include "plugin/multiparameters/ProcessSwitches.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "plugin/parameters/YParameterOwner.h"
#include "values/XYBankWeights.h"

static_assert(kMaxXYBanks == YMultiParameterTarget::kMaxBanks, "an XY pad places every bank of a multiparameter");

namespace {

// Room for the dependants copied out of their list: more than any plug-in has multiparameters.
constexpr std::int32_t kMaxDependants = 256;

}  // namespace

// Inside a block (automation, a modulator) the update only tries its locks; what it could not
// drive is owed to the next block.
void YMultiParameter::OnValueChanged(YParameterRecord&) { Update(false, false, YAudioThreadScope::IsAudioThread()); }

void YMultiParameter::ApplyLoadedValue(double x) {
  {
    // Held, the update that the applied value asks for does nothing.
    YBusyScope busy(updateBusy);
    SetValue(x);
    Value.SetValueAndNotify(false, true, true);
  }
  owed.store(false, std::memory_order_relaxed);
  ResetSmoothing();
  // The position stays where it was: the owner's next block looks again, as it does for a glide.
  if (Owner != nullptr) Owner->MarkMultiParameterLookDue();
}

void YMultiParameter::OnActivityChanged(YParameterRecord&) {
  if (Owner != nullptr) UpdateMultiParameterActivity(*Owner);
}

bool YMultiParameter::Update(bool notify, bool immediate, bool onlyTry) {
  YBusyScope busy(updateBusy);
  if (!busy.IsClaimed()) return false;
  if (Mode == Meter) return false;
  if (!GUIFuncDisabled && !Enabled.Get()) return false;

  YMultiParameter* partner = Index >= 1 && Owner != nullptr ? Owner->GetMultiParameter(Index - 1) : nullptr;
  if (partner != nullptr && partner->Mode == Banks && partner->BankCount >= 3 && partner->XYPad4Banks &&
      partner->Index + 1 < Owner->GetMultiParameterCount()) {
    // The Y axis of the previous multiparameter's XY pad: the pad drives the targets.
    partner->Update(false, immediate, onlyTry);
    Position = GetProcessingValue();
  } else {
    double s;
    if (Mode == Switch || Mode == Trigger) {
      s = Mode == Trigger || SwitchTime.GetEdited() > 1e-10 ? RelaxedLoad(SwitchPosition) : GetBoundValue();
    } else {
      const double t = GetProcessingValue();
      if (!immediate && std::fabs(Position - t) >= 1e-10 && Speed.GetEdited() > 1e-10) {
        s = Position;
      } else {
        Position = t;
        s = t;
      }
    }
    const std::int32_t steps = StepCount.Value.Get();
    if (!IsStepless() && steps >= 2) s = std::nearbyint(s * (steps - 1)) / (steps - 1);
    if (!DriveTargets(UnitBounded(s), onlyTry)) {
      Owe();
      return false;
    }
  }
  owed.store(false, std::memory_order_relaxed);
  if (notify) Value.SetValueAndNotify(true, false, false);
  PostValue(!onlyTry);

  // The dependants run after the list's lock is released: their updates take other locks.
  std::int32_t dependants[kMaxDependants];
  const std::int32_t count = Dependants.CopyTo(dependants, kMaxDependants, !onlyTry);
  // A list that is being changed elsewhere is read again in the next block.
  if (count < 0) Owe();
  for (std::int32_t i = 0; i < count && Owner != nullptr; ++i)
    if (YMultiParameter* dependant = Owner->GetMultiParameter(dependants[i])) dependant->Update(false, false, onlyTry);
  return true;
}

bool YMultiParameter::DriveTargets(double s, bool onlyTry) {
  YLockable* processing = Owner != nullptr ? Owner->GetProcessingLock() : nullptr;
  if (processing != nullptr && !processing->Lock(!onlyTry, true)) return false;
  YAdoptedLock heldProcessing(processing);
  if (!ListLock.Lock(!onlyTry, true)) return false;
  YAdoptedLock heldList(&ListLock);
  const std::int32_t count = Links.GetCount();
  YParameterLink* const* links = Links.GetItems();
  const std::int32_t multiParameters = Owner != nullptr ? Owner->GetMultiParameterCount() : 0;

  if (Mode < Banks) {
    const bool randomize = Mode == Trigger && Randomizer;
    // A randomizing trigger reacts only to a rise through 0.5, and never while an undo step is
    // restored.
    const bool fire = !randomize || (UndoRestoreCounter.load(std::memory_order_relaxed) <= 0 &&
                                     TriggerMemory <= 0.5 && s > 0.5);
    bool complete = true;
    if (fire) {
      // Every expression reads the targets as they were before this update. A link busy
      // elsewhere makes the audio thread drive nothing now and all of it in the next block.
      for (std::int32_t i = 0; i < count; ++i)
        if (links[i]->ParameterEnabled) complete = links[i]->FillReferences(links, count, !onlyTry) && complete;
      if (!complete) return false;
    }
    // Moved only by an update that runs, so no rise is lost.
    if (randomize) TriggerMemory = s;
    if (!fire) return true;
    for (std::int32_t i = 0; i < count; ++i) {
      YParameterLink& link = *links[i];
      if (!link.ParameterEnabled) continue;
      const double v = randomize ? NextSharedRandomUnit() : s;
      double out = 0.0;
      if (!link.TryMap(v, links, count, i, out, false)) {
        // Taken between the two passes: the rest is driven, this one in the next block.
        if (onlyTry) {
          complete = false;
          continue;
        }
        out = link.Map(v, links, count, i, false);
      }
      link.Send(out);
    }
    return complete;
  }

  const std::int32_t banks = GetBankCount();
  if (banks >= 3 && XYPad4Banks && Index + 1 < multiParameters) {
    const YMultiParameter* next = Owner->GetMultiParameter(Index + 1);
    const double x = GetProcessingValue();
    const double y = 1.0 - (next != nullptr ? next->GetProcessingValue() : 0.0);
    // The pad paints its weight lines with the same routine, so what it shows is what is mixed.
    double weights[kMaxXYBanks];
    ComputeXYBankWeights(banks, x, y, XYRatioPower, weights);
    for (std::int32_t i = 0; i < count; ++i) {
      auto& target = *static_cast<YMultiParameterTarget*>(links[i]);
      if (!target.ParameterEnabled) continue;
      const double* values = target.GetBanks();
      double v = 0.0;
      for (std::int32_t j = 0; j < banks; ++j) v += values[j] * weights[j];
      if (BankValuePower != 1.0) v = std::pow(v, BankValuePower);
      v = target.ApplyShape(v);
      target.Send(UnitBounded(v));
    }
    return true;
  }

  const double q = CyclicMode ? s * banks : s * (banks - 1);
  const auto k = static_cast<std::int32_t>(q);
  const auto n = static_cast<std::int32_t>(std::nearbyint(q));
  for (std::int32_t i = 0; i < count; ++i) {
    auto& target = *static_cast<YMultiParameterTarget*>(links[i]);
    if (target.ParameterEnabled) target.Send(BankValue(target, k, q - k, n));
  }
  return true;
}

double YMultiParameter::BankValue(YMultiParameterTarget& target, std::int32_t i, double f, std::int32_t k) const {
  const std::int32_t c = GetBankCount();
  const bool interpolate =
      target.Interpolate && !(GUIAllowSteppedContinous && !(Owner != nullptr && Owner->IsMultiParameterStepless()) &&
                              StepCount.Value.Get() < 2);
  // Positions come from callers too; none reads outside the 129 values.
  const double* values = target.GetBanks();
  auto at = [&](std::int32_t j) {
    if (CyclicMode) j = ((j % c) + c) % c;
    return values[std::clamp(j, 0, YMultiParameterTarget::kMaxBanks)];
  };
  double y = interpolate ? at(i) + (at(i + 1) - at(i)) * f : at(k);
  if (BankValuePower != 1.0) y = std::pow(y, BankValuePower);
  y = target.ApplyShape(y);
  return UnitBounded(y);
}

double YMultiParameter::BankValueAt(YMultiParameterTarget& target, double v) const {
  const std::int32_t c = GetBankCount();
  const double p = UnitBounded(v) * (CyclicMode ? c : c - 1);
  const auto i = static_cast<std::int32_t>(p);
  return BankValue(target, i, p - i, static_cast<std::int32_t>(std::nearbyint(p)));
}

double YMultiParameter::FirstLinkValue(double v) const {
  if (Mode == Banks || Links.IsEmpty()) return v;
  YParameterLink& first = *Links.GetItems()[0];
  const double shaped = first.IsShapeEnabled() ? first.ApplyShape(UnitBounded(v)) : v;
  return first.MapRange(UnitBounded(shaped), first);
}

void YMultiParameter::UpdateMultiParameterActivity(YParameterOwner& plugin) {
  bool active = false;
  const std::int32_t count = plugin.GetMultiParameterCount();
  for (std::int32_t i = 0; i < count && !active; ++i) {
    const YMultiParameter* m = plugin.GetMultiParameter(i);
    if (m == nullptr || m->Links.IsEmpty()) continue;
    switch (m->Mode) {
      case Normal:
      case Banks:
        active = m->Speed.GetEdited() > 1e-10;
        break;
      case Switch:
        active = m->SwitchTime.GetEdited() > 1e-10;
        break;
      case Trigger:
        active = true;
        break;
      default:
        break;
    }
  }
  plugin.SetMultiParametersNeedBlocks(active);
}
