/*
 * Binds an object's kind to a manager that has this class as its owner, so the manager's stores
 * and restores pass through to the object itself. LendTo puts an editor in that place for a while.
 * A restore that arrives here and succeeds ends in RestoredEvent.
 */
#include "presets/manager/YObjectPresetManager.h"

#include "foundation/system/YException.h"
#include "plugin/parameters/StoreText.h"
#include "storage/store/YStorableObject.h"

// The manager writes its current preset straight into selection, which is declared before it and
// so outlives it.
YObjectPresetManager::YObjectPresetManager() { manager.SetCurrentPresetRecord(&selection); }

YObjectPresetManager::~YObjectPresetManager() = default;

// Binding again also ends a loan: the manager's owner is this object once more, with no settings
// control.
void YObjectPresetManager::SetKind(YStorableObject* newOwner, const YString& newKind) {
  YObjectPresets::SetKind(newOwner, newKind);
  manager.SetKind(this, newKind, nullptr, YString());
}

void YObjectPresetManager::StoreCurrentPreset(const YStoreContext& context) {
  StoreText(context, "CurrentPresetID", selection.presetID, !selection.presetID.IsEmpty(), YString());
  StoreText(context, "CurrentPresetName", selection.name, !selection.name.IsEmpty(), YString());
}

// With the kind unchanged, only owner and control are swapped; the loaded collection and an open
// window stay.
void YObjectPresetManager::LendTo(YPresetOwner* editorOwner, YControl* settingsControl) {
  manager.SetKind(editorOwner != nullptr ? editorOwner : this, kind, settingsControl, YString());
}

YPresetManager* YObjectPresetManager::ManagerOf(YObjectPresets* presets) {
  auto* served = dynamic_cast<YObjectPresetManager*>(presets);
  return served != nullptr ? &served->manager : nullptr;
}

std::unique_ptr<YObjectPresets> YObjectPresetManager::Make() { return std::make_unique<YObjectPresetManager>(); }

bool YObjectPresetManager::StorePreset(YXMLItem& item) { return owner != nullptr && owner->StorePreset(item); }

// A YException from the object becomes false and RestoredEvent doesn't fire.
bool YObjectPresetManager::RestorePreset(YXMLItem& tree, YControl*) {
  if (owner == nullptr) return false;
  try {
    owner->RestorePreset(tree);
  } catch (const YException&) {
    return false;
  }
  YObjectPresetRecord record;
  record.presets = this;
  RestoredEvent.ExecuteImmediately(record);
  return true;
}

void YObjectPresetManager::PresetHook() {
  if (owner != nullptr) owner->PresetHook();
}
