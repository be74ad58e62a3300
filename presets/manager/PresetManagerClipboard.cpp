#include <algorithm>

#include "foundation/math/SharedRandomState.h"
#include "foundation/system/Guard.h"
#include "gui/controls/base/YButtonInfo.h"
#include "gui/controls/base/YControl.h"
#include "gui/windows/Clipboard.h"
#include "gui/windows/YInputEvent.h"
#include "presets/manager/PresetCollection.h"
#include "presets/manager/YPresetManager.h"
#include "presets/manager/YPresetOwner.h"
#include "storage/store/PresetTreeMark.h"

namespace {

constexpr std::uint8_t kRandomButtonOrder = 166;
// Randomizer draws are bounded, whatever a folder asks for.
constexpr std::int32_t kMaxRandomizerIterations = 16;

bool HasModifier(const YControl* control, std::uint8_t modifier) {
  return control != nullptr && (control->GetKeyModifiers() & modifier) != 0;
}

YXMLItem* FindTopFolder(YXMLItem& root, const char* name) {
  YVariant folderName;
  folderName.SetString(YString::Literal(name));
  return root.FindSubItemByAttribute(YString::Literal("Directory"), YHashedName("Name"), folderName);
}

double ReadNumber(const YXMLItem& folder, const char* key, double fallback) {
  const YXMLAttribute* found = folder.GetAttributes().Find(YHashedName(YString::Literal(key)));
  if (found == nullptr) return fallback;
  const double value = found->GetValue().AsDouble();
  return value == value ? value : fallback;
}

}  // namespace

bool YPresetManager::ClipboardCopy(YControl* parent) {
  if (!IsBound() || owner == nullptr) return false;
  return Guarded("YPresetManager::ClipboardCopy", false, [&] {
    YXMLItem tree(kind);
    StoreOwnerPreset(tree, 0, parent, true, YString());
    CopySettingsToClipboard(tree, HasModifier(parent, YInputEvent::kAlt));
    return true;
  });
}

bool YPresetManager::ClipboardPaste(YControl* parent) {
  if (!IsBound() || owner == nullptr) return false;
  return Guarded("YPresetManager::ClipboardPaste", false, [&] {
    // Pasted settings are no preset: everything they hold is applied.
    YXMLItem tree;
    PasteSettingsFromClipboard(tree);
    if (!owner->RestorePreset(tree, parent)) return false;
    AnnounceApplied();
    return true;
  });
}

YButtonInfo* YPresetManager::AddRandomButton(YControl& window) {
  std::unique_ptr<YButtonInfo> info =
      MakeButtonInfo(YString::Literal("Random"), YCaptionRef("Random", YCaption::kSingleLineCentred), false);
  YButtonInfo* button = info.get();
  barButtons.push_back(button);
  button->Used.AddHandler(this, &YPresetManager::OnRandomButton);
  button->order = kRandomButtonOrder;
  button->helpText = YString::Literal(
      "<name><img icon=randomize> Random</name> button generates random settings using the existing presets.");
  button->styleFlags |= YButtonInfo::kSpacerBefore;
  window.AttachObject(std::move(info));
  return button;
}

std::int32_t YPresetManager::OnRandomButton(YControlEventArgs&) {
  RunRandomizer();
  return 0;
}

bool YPresetManager::RunRandomizer() {
  if (!IsBound() || owner == nullptr) return false;
  LoadPresets();
  YXMLItem* single = FindTopFolder(collection, "Randomizer");
  YXMLItem* multi = FindTopFolder(collection, "Randomizer Multi");
  YXMLItem* folder = single;
  if (multi != nullptr && (single == nullptr || (NextSharedRandom() & 1) != 0)) folder = multi;
  if (folder == nullptr) return false;
  YPresetList presets;
  CollectPresetItems(*folder, presets, false);
  if (presets.empty()) return false;
  const double probability = std::clamp(ReadNumber(*folder, "Probability", 1.0), 0.0, 1.0);
  const bool postProcessing = ReadNumber(*folder, "AllowPostProcessing", 1.0) != 0.0;
  const bool merge = ReadNumber(*folder, "Merge", 0.0) != 0.0;
  const auto iterations = static_cast<std::int32_t>(
      std::clamp(ReadNumber(*folder, "Iterations", 1.0), 1.0, double(kMaxRandomizerIterations)));
  const auto count = static_cast<std::uint32_t>(presets.size());
  auto drawn = [&]() -> YXMLItem& { return *presets[NextSharedRandom() % count]; };

  YXMLItem settings(YString::Literal("preset"));
  YXMLItem& first = drawn();
  UnpackPresetItem(first, settings);
  CopySharedAttributes(first, settings);
  for (std::int32_t i = 1; i < iterations; ++i) {
    if (NextSharedRandomUnit() >= probability) continue;
    YXMLItem& next = drawn();
    YXMLItem other(YString::Literal("preset"));
    UnpackPresetItem(next, other);
    CopySharedAttributes(next, other);
    settings.RandomMix(other, merge);
  }
  bool applied = false;
  settings.SetFlags(std::uint8_t(settings.GetFlags() | kPresetTreeMark));
  try {
    applied = owner->RestorePreset(settings, settingsControl);
  } catch (const YException&) {
    applied = false;
  }
  currentPreset->name = YString();
  UpdatePresetsBar();
  if (postProcessing) owner->PresetHook();
  YPresetManagerEventArgs args;
  args.manager = this;
  randomizerApplied.ExecuteImmediately(args);
  if (applied) AnnounceApplied();
  return applied;
}
