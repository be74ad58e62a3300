/*
 * Keeps locked parameters at their values across a store: HoldValues captures before it,
 * RestoreValues writes the locked items back after it. Both walk the items under the lock and
 * reach each parameter through the row ResolveTargets last stored. A row left at -1 or out of date
 * therefore decides what is captured and restored.
 */
#include "plugin/features/YParameterLock.h"

#include <algorithm>

#include "plugin/base/YAudioPlugin.h"
#include "storage/store/StoreSettings.h"
#include "storage/store/YStoreContext.h"

void YParameterLock::Store(const YStoreContext& context) {
  bool on = enabled != 0;
  StoreBool(context, YString("Enabled"), on, false);
  enabled = on ? 1 : 0;
  StoreItems(context);
  if (!context.IsSaving()) suspended = 0;
}

void YParameterLock::ResolveTargets() {
  YLocker locker(&lock);
  for (Item* item : items) {
    if (item->parameterName.IsEmpty()) {
      item->row = -1;
      item->locked = false;
      continue;
    }
    item->row = plugin.TranslateLegacyParameterName(item->parameterName, nullptr);
  }
}

bool YParameterLock::HoldValues() {
  if (enabled == 0) return false;
  if (holdDepth == 0) {
    YLocker locker(&lock);
    for (Item* item : items) {
      double value = 0.0;
      if (const YParameterBase* parameter = plugin.GetHostRowParameter(item->row)) value = parameter->GetNormalized();
      // A row without a parameter starts from 0.0; with bounds 0.2 to 0.8 it is held as 0.2.
      value = std::max(std::min(value, item->maximum), item->minimum);
      item->valueSet = true;
      if (item->heldValue != value) item->heldValue = value;
    }
  }
  ++holdDepth;
  return true;
}

void YParameterLock::RestoreValues(bool held) {
  if (!held) return;
  if (holdDepth == 1) {
    YLocker locker(&lock);
    for (Item* item : items) {
      if (!item->locked) continue;
      YParameterBase* parameter = plugin.GetHostRowParameter(item->row);
      if (parameter == nullptr) continue;
      const double value = item->heldValue;
      // The row is looked up again after the set, so the value is applied only if the row still
      // leads to the same parameter.
      if (parameter->SetNormalized(value) && plugin.GetHostRowParameter(item->row) == parameter) {
        parameter->ApplyNormalized(value);
      }
    }
  }
  holdDepth = std::max(holdDepth - 1, 0);
}
