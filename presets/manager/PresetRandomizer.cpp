#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "foundation/math/SharedRandomState.h"
#include "foundation/system/YException.h"
#include "presets/manager/PresetCollection.h"
#include "presets/manager/PresetItems.h"
#include "presets/manager/PresetRandomizer.h"
#include "presets/manager/YPresetManager.h"
#include "presets/manager/YPresetOwner.h"
#include "storage/store/PresetTreeMark.h"

namespace {

constexpr std::int32_t kDefaultWeight = 100;

YXMLItem* FindTopFolder(YXMLItem& root, const char* name) {
  YVariant folderName;
  folderName.SetString(YString::Literal(name));
  return root.FindSubItemByAttribute(YString::Literal("Directory"), YHashedName("Name"), folderName);
}

// A folder's or preset's number, held in the 32-bit range; none when absent or no number.
std::optional<std::int64_t> FindInteger(const YXMLItem& item, const YString& key) {
  const YXMLAttribute* found = item.GetAttributes().Find(YHashedName(key));
  if (found == nullptr) return std::nullopt;
  const double value = found->GetValue().AsDouble();
  if (std::isnan(value)) return std::nullopt;
  return static_cast<std::int64_t>(std::clamp(value, double(std::numeric_limits<std::int32_t>::min()),
                                              double(std::numeric_limits<std::int32_t>::max())));
}

std::int64_t ReadInteger(const YXMLItem& item, const YString& key, std::int64_t fallback) {
  return FindInteger(item, key).value_or(fallback);
}

bool HasAttribute(const YXMLItem& item, const YString& key) {
  return item.GetAttributes().Find(YHashedName(key)) != nullptr;
}

// The index of the first of the items at which a draw below the weights' sum, less each weight in
// turn, is used up; the sum is taken in 64 bits, so no weight overflows it. With a sum of zero or
// less the draw is the sum itself. Less the whole sum, any draw is used up: the last item at the
// latest. Items must not be empty.
template <class Items, class Weight>
std::size_t DrawWeighted(const Items& items, Weight&& weight) {
  std::int64_t total = 0;
  for (const auto& item : items) total += weight(item);
  std::int64_t t = total > 0 ? static_cast<std::int64_t>(NextSharedRandom() % static_cast<std::uint64_t>(total)) : total;
  for (std::size_t i = 0; i + 1 < items.size(); ++i) {
    t -= weight(items[i]);
    if (t <= 0) return i;
  }
  return items.size() - 1;
}

// Takes the index-th candidate out of the list.
YXMLItem& TakeCandidate(YPresetList& candidates, std::size_t index) {
  YXMLItem& taken = *candidates[index];
  candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
  return taken;
}

}  // namespace

std::int64_t RandomizerMergeCount(const YXMLItem& folder, std::int64_t remaining, bool multi) {
  if (ReadInteger(folder, YString::Literal("Merge"), 1) == 0) return 0;
  if (const auto iterations = FindInteger(folder, YString::Literal("Iterations"))) {
    return std::max<std::int64_t>(*iterations, 0);
  }
  const std::int64_t n = std::max<std::int64_t>(remaining, 0);
  if (multi) return std::max(std::min<std::int64_t>(n, 3), std::min<std::int64_t>(n / 2, 8));
  const auto m = std::min<std::int64_t>(static_cast<std::int64_t>(std::pow(double(n), 0.4)), 7);
  return m < 2 ? 1 : m;
}

std::int32_t YPresetManager::Randomize() {
  if (!IsBound() || owner == nullptr) return 0;
  LoadPresets();
  // The weight's key; the manager's probability suffix is always empty here.
  const YString weightKey = YString::Literal("Probability");
  const auto weightOf = [&weightKey](const YXMLItem* item) { return ReadInteger(*item, weightKey, kDefaultWeight); };

  // The folder: "Randomizer" for single mode unless one draw's bit 0 sends it to "Randomizer Multi".
  YXMLItem* folder = FindTopFolder(collection, "Randomizer");
  bool multi = false;
  if (folder == nullptr || (NextSharedRandom() & 1) != 0) {
    if (YXMLItem* many = FindTopFolder(collection, "Randomizer Multi")) {
      folder = many;
      multi = true;
    }
  }
  // The group: one of the folder's weighted sub-folders.
  bool postProcessing = true;
  if (folder != nullptr) {
    YPresetList groups;
    for (YXMLItem* child = folder->GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
      if (IsFolderItem(*child)) groups.push_back(child);
    }
    if (!groups.empty()) {
      folder = groups[DrawWeighted(groups, weightOf)];
      postProcessing = ReadInteger(*folder, YString::Literal("AllowPostProcessing"), 1) != 0;
    }
  }
  YXMLItem& source = folder != nullptr ? *folder : collection;
  YPresetList candidates;
  CollectPresetItems(source, candidates, false);
  const auto found = static_cast<std::int64_t>(candidates.size());

  bool applied = true;
  if (found >= 2) {
    YXMLItem settings(YString::Literal("preset"));
    const std::size_t first = HasAttribute(*candidates.front(), weightKey) ? DrawWeighted(candidates, weightOf)
                                                                            : NextSharedRandom() % candidates.size();
    UnpackPresetItem(TakeCandidate(candidates, first), settings);
    const std::int64_t merges = RandomizerMergeCount(source, static_cast<std::int64_t>(candidates.size()), multi);
    for (std::int64_t i = 0; i < merges && !candidates.empty(); ++i) {
      YXMLItem other(YString::Literal("preset"));
      UnpackPresetItem(TakeCandidate(candidates, NextSharedRandom() % candidates.size()), other);
      settings.RandomMix(other, true);
      CopySharedAttributes(other, settings);
    }
    CopySharedAttributes(source, settings);
    YVariant edit;
    edit.SetInt8(1);
    settings.GetOrAddSubItem(YString::Literal("ActivePreset"))->SetAttribute(YHashedName("Edit"), edit);
    settings.SetFlags(std::uint8_t(settings.GetFlags() | kPresetTreeMark | kRandomLoadNestedMark));
    try {
      applied = owner->RestorePreset(settings, settingsControl);
    } catch (const YException&) {
      // A load that failed part way has changed settings all the same.
      applied = true;
    }
  }

  currentPreset->name = YString();
  currentPreset->presetID = YString();
  UpdatePresetsBar();
  if (postProcessing) owner->PresetHook();
  YPresetManagerEventArgs args;
  args.manager = this;
  randomizerApplied.ExecuteImmediately(args);
  if (!applied) return 0;
  AnnounceApplied();
  const std::int64_t result = multi ? found * found : found;
  return static_cast<std::int32_t>(std::min<std::int64_t>(result, std::numeric_limits<std::int32_t>::max()));
}
