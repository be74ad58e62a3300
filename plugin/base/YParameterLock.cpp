/*
 * Keeps the values of linked parameters across an operation that would change them. HoldValues
 * copies each target's normalized value into its link, and RestoreValues writes the copies back.
 * Holds nest by a depth count: the outermost pair does the copying and the writing, the inner ones
 * only count. OwnerFlag marks the links that carry a held value, and StoreList moves those values
 * over when the list is loaded during a hold.
 */
#include "plugin/base/YParameterLock.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "foundation/threads/YLocker.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/links/YParameterLink.h"
#include "storage/store/StoreSettings.h"
#include "storage/store/YStoreContext.h"

YParameterLock::YParameterLock(YAudioPlugin& plugin) : YParameterList(&plugin) {}

void YParameterLock::InitParameters() {
  DeleteAllLinks();
  enabled = 0;
}

void YParameterLock::StoreSettings(const YStoreContext& context) {
  bool on = enabled != 0;
  StoreBool(context, "Enabled", on, false);
  enabled = on ? 1 : 0;
  StoreList(context);
  if (!context.IsSaving()) Suspended = false;
}

void YParameterLock::StoreList(const YStoreContext& context) {
  if (context.IsSaving() || holdDepth == 0) {
    StoreLinks(context, false);
    return;
  }
  YLocker locker(&ListLock);
  // Copied out by parameter name, since the links themselves may not be the same after the load.
  std::vector<std::pair<YString, double>> held;
  for (const YParameterLink* link : Links) {
    if (link->OwnerFlag) held.emplace_back(link->ParameterName, link->Value.Value.Get());
  }
  StoreLinks(context, false);
  for (YParameterLink* link : Links) {
    const auto same = std::find_if(held.begin(), held.end(), [link](const std::pair<YString, double>& entry) {
      return entry.first == link->ParameterName;
    });
    // A link whose name was not held loses the flag, so RestoreValues leaves its target alone.
    link->OwnerFlag = same != held.end();
    if (link->OwnerFlag) link->Value.Value.Assign(same->second);
  }
}

bool YParameterLock::HoldValues() {
  // The caller must hand this answer to RestoreValues: a false one makes it return early, so the
  // depth falls only for holds that raised it.
  if (enabled == 0) return false;
  if (holdDepth == 0) {
    YLocker locker(&ListLock);
    for (YParameterLink* link : Links) {
      const YParameterBase* target = link->GetTarget();
      const double value = target != nullptr ? target->GetNormalized() : 0.0;
      auto& kept = link->Value.Value;
      // A value that is not finite becomes the minimum, so it never reaches a target on restore.
      kept.Assign(std::isfinite(value) ? std::clamp(value, kept.Min, kept.Max) : kept.Min);
      link->OwnerFlag = true;
    }
  }
  ++holdDepth;
  return true;
}

void YParameterLock::RestoreValues(bool held) {
  if (!held) return;
  // At depth 2 an inner restore only counts down; the values are written when the outermost hold
  // ends.
  if (holdDepth == 1) {
    YLocker locker(&ListLock);
    for (YParameterLink* link : Links) {
      if (!link->ParameterEnabled || !link->OwnerFlag) continue;
      YParameterBase* target = link->GetTarget();
      if (target == nullptr) continue;
      const double value = link->Value.Value.Get();
      // Setting a value may rebuild the table; the row must still hold the target to apply it.
      if (target->SetNormalized(value) && link->GetTarget() == target) target->ApplyNormalized(value);
    }
  }
  holdDepth = std::max(holdDepth - 1, 0);
}
