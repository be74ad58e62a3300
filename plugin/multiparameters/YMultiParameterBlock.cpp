/*
 * Moves a multiparameter's position toward its value over the audio blocks and passes the new
 * state on through Update. PrepareBlock tells whether there is movement or owed work and starts
 * the ramp of a switch or trigger; ProcessBlock advances that ramp or the glide, and FinishGlide
 * jumps to the end. UpdateMeter runs the other way and reads a link's target back into the value.
 * What cannot be done at once is kept in the flags owed and postOwed and tried again in a later
 * block. Randomizing, storing and loading the value also end up in the same value and, except for
 * storing, in Update.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/math/Bounded.h"
#include "foundation/math/SharedRandomState.h"
#include "foundation/text/YFormatter.h"
#include "foundation/threads/YAdoptedLock.h"
#include "plugin/base/YAudioThreadScope.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "plugin/parameters/YParameterOwner.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

// Keys count from 1, so index 0 is written from the number 1. The index is widened before the
// addition, so even the largest one cannot overflow.
YString ValueKey(std::int32_t index) { return FormatInteger(static_cast<std::int64_t>(index) + 1, 10, 0, u' '); }

}  // namespace

// With steps, two positions differ only if they round to different steps: for a StepCount of 5,
// 0.30 and 0.35 give 1.2 and 1.4, both step 1, while 0.40 gives 1.6 and so step 2. Without steps,
// a difference of 1e-10 or more counts.
bool YMultiParameter::DrivesApart(double a, double b) const {
  const std::int32_t steps = StepCount.Value.Get();
  if (!IsStepless() && steps >= 2) return std::nearbyint(a * (steps - 1)) != std::nearbyint(b * (steps - 1));
  return std::fabs(a - b) >= 1e-10;
}

void YMultiParameter::PostValue(bool wait) {
  if (Value.PostValueChanged(wait)) return;
  // Not posted nor marked (the owner's marks had no room, or the lock was taken): the owner's next
  // block posts or marks the value again.
  postOwed.store(true, std::memory_order_relaxed);
  if (Owner != nullptr) Owner->MarkListValuesWaiting();
}

// Remembers that an Update is still to be made. PrepareBlock, ProcessBlock and FinishGlide take
// the flag as work even when the position is already at its goal.
void YMultiParameter::Owe() {
  owed.store(true, std::memory_order_relaxed);
  if (Owner != nullptr) Owner->MarkMultiParameterLookDue();
}

void YMultiParameter::TakeWaitingValues() {
  // The flag is cleared before the post, so a post that fails again can set it anew; clearing it
  // afterwards would lose that.
  if (postOwed.exchange(false, std::memory_order_relaxed)) PostValue(false);
  TakeWaitingProxyValues();
  PostOwedLinkChanges();
}

void YMultiParameter::ProcessBlock(std::int32_t samples) {
  if (Mode == Meter || Suspended) return;
  const double rate = Owner != nullptr ? Owner->GetSampleRate() : 44100.0;
  if (RampActive) {
    // The audio thread does not wait: with the list busy the ramp moves on in the next block.
    if (!ListLock.Lock(false, true)) {
      // The samples of a skipped block are not added later, so the ramp ends that much later.
      Owe();
      return;
    }
    YAdoptedLock held(&ListLock);
    // The ramp's length in samples: 0.1 s at 44100 is 4410, so a block of 441 samples moves the
    // position by 0.1. The lower limit avoids a division by zero; the ramp then passes its end in
    // a single block.
    const double length = std::max(rate * SwitchTime.GetEdited(), 1e-10);
    RelaxedStore(SwitchPosition, RelaxedLoad(SwitchPosition) + samples * RampDirection / length);
    if (RelaxedLoad(SwitchPosition) < 0.0) {
      RelaxedStore(SwitchPosition, 0.0);
      RampActive = false;
    } else if (RelaxedLoad(SwitchPosition) > 1.0) {
      RelaxedStore(SwitchPosition, 1.0);
      if (Mode == Trigger) {
        // The trigger falls back by itself.
        RampDirection = -RampDirection;
        // RampActive stays set, so the next blocks carry the position back to 0. The value has to
        // drop together with the direction, or PrepareBlock would see a request for on and start
        // the ramp upwards again.
        SetValue(0.0);
      } else {
        RampActive = false;
      }
    }
  } else if (Mode == Normal || Mode == Banks) {
    const double target = GetProcessingValue();
    const double difference = target - Position;
    // Inside one step nothing is driven, yet the position still takes the exact value.
    if (!DrivesApart(target, Position) && !owed.load(std::memory_order_relaxed)) {
      Position = target;
      return;
    }
    const double speed = Speed.GetEdited();
    if (speed > 1e-10) {
      // Speed is the time in seconds for the whole range: 441 samples at 44100 with a speed of 0.5
      // give 441 / 22050 = 0.02. The clamp makes the last step land on the target and not beyond
      // it.
      const double step = samples / (speed * rate);
      Position += std::clamp(difference, -step, step);
    }
  } else if (!owed.load(std::memory_order_relaxed)) {
    return;
  }
  if (!Update(false, false, true)) PostValue(false);
}

// Ends a glide or a switch's ramp at its goal in one go. A trigger is left alone, so its ramp
// still runs up and back in ProcessBlock.
void YMultiParameter::FinishGlide() {
  if (Mode == Meter || Suspended) return;
  if (Mode == Switch) {
    if (!RampActive && !owed.load(std::memory_order_relaxed)) return;
    if (RampActive) RelaxedStore(SwitchPosition, RampDirection > 0.0 ? 1.0 : 0.0);
    RampActive = false;
  } else if (Mode == Normal || Mode == Banks) {
    if (!DrivesApart(GetProcessingValue(), Position) && !owed.load(std::memory_order_relaxed)) return;
    Position = GetProcessingValue();
  } else {
    return;
  }
  Update(false, true, YAudioThreadScope::IsAudioThread());
}

bool YMultiParameter::PrepareBlock() {
  if (Mode == Switch || Mode == Trigger) {
    // During a ramp its direction counts as the state, not the position: an upward ramp that has
    // only reached 0.2 already counts as on and is not started again in each block.
    const bool current = RampActive ? RampDirection > 0.0 : RelaxedLoad(SwitchPosition) >= 0.5;
    const bool requested = GetProcessingValue() >= 0.5;
    if (current != requested) {
      const bool on = GetBoundValue() >= 0.5;
      RampActive = true;
      RampDirection = on ? 1.0 : -1.0;
      SetValue(on ? 1.0 : 0.0);
      return true;
    }
    return owed.load(std::memory_order_relaxed);
  }
  if (Mode == Normal || Mode == Banks) {
    // A position equal to the value drives nothing apart, whatever the steps: a multiparameter at
    // rest, the usual case, is passed without reading them.
    const double value = GetProcessingValue();
    return (Position != value && DrivesApart(Position, value)) || owed.load(std::memory_order_relaxed);
  }
  return false;
}

bool YMultiParameter::IsFollowedByOthers() const {
  std::int32_t first = 0;
  // One dependant is enough for the answer, so no more than one is asked for.
  return Dependants.CopyTo(&first, 1, false) != 0;
}

void YMultiParameter::UpdateMeter() {
  if (Mode != Meter || Suspended) return;
  // The list may be replaced by a load on another thread; the meter then reads in a later block.
  if (!ListLock.Lock(false, true)) return;
  YAdoptedLock heldList(&ListLock);
  const std::int32_t count = Links.GetCount();
  YParameterLink* const* links = Links.GetItems();
  YParameterLink* first = nullptr;
  for (std::int32_t i = 0; i < count && first == nullptr; ++i)
    if (links[i]->ParameterEnabled) first = links[i];
  if (first == nullptr) return;
  if (!first->Lock.Lock(false, true)) return;
  double d = 0.0;
  {
    YAdoptedLock held(&first->Lock);
    const YLinkExpression* expression = first->ParameterExpressionEnabled ? first->Expression.get() : nullptr;
    if (expression != nullptr && expression->Invalid) expression = nullptr;
    if (expression != nullptr) first->ReadReferences(links, count);
    const YParameterBase* target = first->GetTarget();
    double b = target != nullptr ? target->GetNormalized() : 0.0;
    auto evaluate = [&](double x) {
      first->Expression->X = x;
      return UnitBounded(first->Expression->Variables.Evaluate(*first->Expression->Compiled));
    };
    // The expression works either on the target's position before the range is undone or on the
    // result afterwards, never on both. Either way its result is bounded to 0 to 1.
    if (expression != nullptr && !first->ParameterExpressionPostProcess) b = evaluate(b);
    const double v = first->Value.GetApplied();
    const double m = first->MaxValue.GetApplied();
    // Undoes the link's range: with a value of 0.2 and a maximum of 0.6, a target at 0.3 shows
    // 0.25. A reversed range works too: from 0.8 to 0.2, a target at 0.5 shows 0.5.
    d = UnitBounded((b - v) / (m - v));
    if (expression != nullptr && first->ParameterExpressionPostProcess) d = evaluate(d);
  }
  const double shown = Value.Value.Get();
  SetValue(d);
  // A meter at rest (its floor on silence) has nothing new to show: no display event.
  if (Value.Value.Get() != shown) PostValue(false);
}

void YMultiParameter::Randomize(bool slight) {
  if (!GUIRandomizable) return;
  const double u = NextSharedRandomUnit();
  // A slight change moves at most 0.1 either way: from 0.95 a draw of 0.9 gives 1.03, which is
  // bounded to 1.
  const double x = slight ? UnitBounded(GetProcessingValue() + 0.2 * u - 0.1) : u;
  SetValue(x);
  ResetSmoothing();
  Value.SetValueAndNotify(true, false, false);
  PostValue(true);
  Update(true, true);
}

void YMultiParameter::StoreValue(YXMLItem& item, bool forPresets) const {
  if (!(forPresets ? StorableInPresets : Storable)) return;
  YVariant text;
  text.SetString(FormatDouble(Value.GetNormalized(), 10));
  item.SetAttribute(ValueKey(Index), std::move(text));
}

void YMultiParameter::LoadValue(YXMLItem& item, double* values, bool forPresets) {
  // This return also leaves the entry in values as it was, so a caller that reads it must have
  // filled it before.
  if ((PresetLock != nullptr && *PresetLock) || !(forPresets ? StorableInPresets : Storable)) return;
  const YString key = ValueKey(Index);
  if (item.HasAttribute(key)) {
    // GetAttribute takes no key and reads the attribute that HasAttribute has just found, so no
    // other lookup on the item may come between the two.
    const double stored = item.GetAttribute().AsDouble();
    // A damaged tree must not put a non-number into the value.
    const double x = std::isfinite(stored) ? stored : Value.GetDefaultNormalized();
    Value.ApplyNormalized(x);
    Value.SetNormalized(x);
  } else {
    SetValue(Value.Value.Default);
  }
  if (values != nullptr) values[Index] = Value.GetNormalized();
  // A randomizing trigger is passed over, because Update is the call by which PressButton has its
  // random values drawn.
  if (!(Mode == Trigger && Randomizer)) Update(false, true);
}
