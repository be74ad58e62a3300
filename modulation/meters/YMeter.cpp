/*
 * Clears and resizes the history of the attached source and stores the meter's appearance; the two
 * ways to clear differ in who holds the history lock.
 */
#include "modulation/meters/YMeter.h"

#include <cmath>

#include "foundation/threads/YLockable.h"
#include "modulation/meters/YLevelSource.h"
#include "storage/store/StoreSettings.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

void YMeter::ResetSource() {
  if (Source == nullptr) return;
  YLockable* lock = Source->HistoryLock;
  if (lock != nullptr && !lock->Lock(false, true)) return;
  Source->ClearHistory();
  if (lock != nullptr) lock->Unlock(true);
}

void YMeter::Reset() {
  // The caller already holds this shared lock, so it is not requested again; a source with another
  // lock or none goes through ResetSource.
  if (Source != nullptr && Host != nullptr && Source->HistoryLock != nullptr && Source->HistoryLock == Host->Lock) {
    Source->ClearHistory();
    return;
  }
  ResetSource();
}

void YMeter::Update(std::int32_t length) {
  // No lock is taken here, so the caller must hold the history lock.
  if (Source != nullptr) Source->SetHistoryLength(length);
}

void YMeter::Store(const YStoreContext& context) {
  StoreBool(context, "Visible", Visible, VisibleDefault);

  // Stored as a double so that 0.5000001 is kept; a loaded alpha outside 0..1 is clamped.
  double alpha = Alpha;
  StoreDouble(context, "Alpha", alpha, DefaultAlpha);
  // A NaN becomes 0, since fmax returns its other operand.
  if (!context.IsSaving()) Alpha = static_cast<float>(std::fmin(std::fmax(alpha, 0.0), 1.0));

  if (!HasColor) return;
  const YString key("Color");
  YXMLItem& item = *context.item;
  if (context.IsSaving()) {
    if (Color == DefaultColor) return;
    item.SetAttributeString(key, ColorToHex(Color));
    return;
  }
  // A missing attribute means the default, matching the save path, which leaves a default colour
  // out.
  Color = item.HasAttribute(key) ? HexToColor(item.GetAttribute().AsString()) : DefaultColor;
}
