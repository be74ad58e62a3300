/*
 * Saves and loads a multiparameter's targets as sub-items, then reattaches them and derives the
 * value's two low flag bits from them. StoreTargetsAndSync wraps StoreTargetsLocked, which holds
 * the list lock over a load; a save goes straight to StoreTargets without taking it here.
 */
#include <memory>

#include "foundation/threads/YLocker.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "plugin/parameters/YParameterOwner.h"
#include "storage/tree/YXMLItem.h"

void YMultiParameter::StoreTargets(const YStoreContext& context, const YString& key, bool deleteFirst) {
  if (context.IsSaving()) {
    for (YParameterLink* link : Links) {
      YXMLItem* child = context.item->AddSubItem(key);
      static_cast<YMultiParameterTarget*>(link)->Store(context.WithItem(child), *this);
    }
    return;
  }
  if (deleteFirst) DeleteAllLinks();
  for (YXMLItem* child = context.item->GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    if (!(child->GetName() == key)) continue;
    // Owned until appended: a target whose item is damaged goes, those before it stay.
    auto target = std::make_unique<YMultiParameterTarget>(Owner);
    // This can raise, so it runs before the target joins Links.
    target->Store(context.WithItem(child), *this);
    Links.Append(target.get());
    target.release();
  }
}

void YMultiParameter::StoreTargetsLocked(const YStoreContext& context) {
  if (context.IsSaving()) {
    StoreTargets(context, "Parameter", false);
    return;
  }
  YLocker locker(&ListLock);
  DeleteAllLinks();
  Suspended = false;
  // The targets read before a damaged one stay, attached like the others.
  try {
    StoreTargets(context, "Parameter", false);
  } catch (...) {
    AttachLinks();
    throw;
  }
  AttachLinks();
}

void YMultiParameter::StoreTargetsAndSync(const YStoreContext& context) {
  StoreTargetsLocked(context);
  // Smoothing restarts only after a load, once the new targets are attached.
  if (!context.IsSaving()) ResetSmoothing();
}

void YMultiParameter::AttachLinks() {
  // A load arrives here already holding ListLock, so the lock must allow its own thread to take it
  // again.
  YLocker locker(&ListLock);
  YParameterList::AttachLinks();
  std::uint32_t bits = 0;
  if (Mode == Trigger && Randomizer) {
    // A randomizing trigger gets this fixed value whatever its targets carry.
    bits = 0x02;
  } else {
    for (const YParameterLink* link : Links) {
      if (!link->ParameterEnabled) continue;
      // The bits of the enabled targets add up: one with 0x01 and one with 0x02 give 0x03.
      if (const YParameterBase* target = link->GetTarget()) bits |= target->Flags & 0x03u;
    }
  }
  Value.Flags = (Value.Flags & ~0x03u) | bits;
}

