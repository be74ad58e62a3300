/*
 * Moves settings between the owner and the preset collection, and keeps the record of the current
 * preset in step. Recalling goes from a list position to a tree, unpacked first if needed, which
 * the owner restores before listeners are told. Storing runs the other way: the owner fills an
 * item, and the collection is then saved. Lists hold bare pointers into the collection, so they
 * are gathered after LoadPresets and become stale once the collection is read again.
 */
#include "foundation/math/SharedRandomState.h"
#include "foundation/system/YException.h"
#include "gui/controls/base/YControl.h"
#include "presets/manager/DesignerSwitch.h"
#include "presets/manager/PresetCollection.h"
#include "presets/manager/PresetHeader.h"
#include "presets/manager/YPresetManager.h"
#include "presets/manager/YPresetOwner.h"
#include "storage/store/PresetTreeMark.h"
#include "storage/store/YStoreContext.h"

namespace {

// An item inside the collection leads to the collection's root, while an unpacked copy has no
// parent and is its own root.
YXMLItem& RootOf(YXMLItem& item) {
  YXMLItem* root = &item;
  while (root->GetParent() != nullptr) root = root->GetParent();
  return *root;
}

// The preset mark on a root for the scope.
class PresetMarkScope {
 public:
  explicit PresetMarkScope(YXMLItem& root) : root(root) {
    root.SetFlags(std::uint8_t(root.GetFlags() | kPresetTreeMark));
  }
  ~PresetMarkScope() { root.SetFlags(std::uint8_t(root.GetFlags() & ~kPresetTreeMark)); }
  PresetMarkScope(const PresetMarkScope&) = delete;
  PresetMarkScope& operator=(const PresetMarkScope&) = delete;

 private:
  YXMLItem& root;
};

}  // namespace

bool YPresetManager::StoreOwnerPreset(YXMLItem& item, std::int32_t count, YControl* parent, bool quiet,
                                      const YString& name) {
  if (owner == nullptr) return false;
  // The request is declared before the scope, so it is still alive when the scope ends. The owner
  // can reach it only during StorePreset.
  const YPresetHeaderRequest request{count, parent, quiet, name};
  const YPresetHeaderScope scope(request);
  return owner->StorePreset(item);
}

void YPresetManager::AnnounceApplied() {
  YControlEventArgs args;
  args.control = settingsControl;
  presetApplied.ExecuteImmediately(args);
  if (settingsControl != nullptr) {
    settingsControl->ComputeMinimalSizes();
    settingsControl->RefreshLayout();
  }
}

// A packed item is expanded into a local tree and the stored item stays packed. An exception from
// the owner counts as not applied, but one from unpacking happens before the try and reaches the
// caller.
bool YPresetManager::RecallPreset(YXMLItem& item, YControl* parent) {
  if (!IsBound() || owner == nullptr) return false;
  YXMLItem unpacked(YString::Literal("preset"));
  YXMLItem* tree = &item;
  if (item.GetAttributes().Find(YHashedName("compressed")) != nullptr) {
    UnpackPresetItem(item, unpacked);
    CopySharedAttributes(item, unpacked);
    tree = &unpacked;
  }
  bool applied = false;
  {
    const PresetMarkScope mark(RootOf(*tree));
    try {
      applied = owner->RestorePreset(*tree, parent);
    } catch (const YException&) {
      applied = false;
    }
  }
  // The mark scope has closed by now, so listeners run without the mark that was set for the
  // restore.
  if (applied) AnnounceApplied();
  return applied;
}

// The position must be valid for the list, as nothing checks it here. The record moves to this
// preset even when the owner refuses it, so stepping can go on past such a preset. If unpacking
// raises, the record stays as it was.
void YPresetManager::RecallAsCurrent(const YPresetList& list, std::int32_t position, YControl* parent) {
  YXMLItem& item = *list[static_cast<std::size_t>(position)];
  RecallPreset(item, parent);
  currentPreset->presetID = GetPresetID(item, list);
  currentPreset->name = item.GetAttributeString(YHashedName("name"), YString());
}

void YPresetManager::MakeCurrent(const YXMLItem& item) {
  YPresetList list;
  // The list matters for nameless presets, whose ID is their position: the fourth entry becomes
  // "~3". It has to leave out the same folders as the list used for stepping, or that number would
  // point at another preset.
  CollectPresetItems(collection, list, !IsDesignerMode());
  currentPreset->presetID = GetPresetID(item, list);
  currentPreset->name = item.GetAttributeString(YHashedName("name"), YString());
  UpdatePresetsBar();
}

bool YPresetManager::LoadPresetList(YPresetList& list, bool skipRandomizer) {
  if (!IsBound()) return false;
  LoadPresets();
  CollectPresetItems(collection, list, skipRandomizer);
  return !list.empty();
}

bool YPresetManager::StepPreset(YControl* parent, std::int32_t step) {
  YPresetList list;
  if (!LoadPresetList(list, !IsDesignerMode())) return false;
  const auto count = static_cast<std::int64_t>(list.size());
  // An unknown current preset gives -1, so a step forward from it lands on the first entry.
  std::int64_t position = std::int64_t{FindPresetByID(collection, list, currentPreset->presetID)} + step;
  if (position < 0) {
    // Adding whole laps keeps the remainder from being negative. With four presets, stepping back
    // from 0 gives -1, then 399, and 399 % 4 is 3, the last one. A step of more than a hundred
    // laps back ends at 0.
    position += 100 * count;
    if (position <= 0) position = 0;
  }
  RecallAsCurrent(list, static_cast<std::int32_t>(position % count), parent);
  UpdatePresetsBar();
  ClosePresetsWindow();
  return true;
}

bool YPresetManager::RandomPreset(YControl* parent) {
  YPresetList list;
  if (!LoadPresetList(list, !IsDesignerMode())) return false;
  const auto count = static_cast<std::uint32_t>(list.size());
  std::int32_t position = 0;
  // Up to ten draws look for a preset other than the current one. The limit ends the loop when
  // there is no other, as with a single preset, which is then simply loaded again.
  for (std::int32_t draw = 0; draw < 10; ++draw) {
    position = static_cast<std::int32_t>(NextSharedRandom() % count);
    if (!SameFoldedName(GetPresetID(*list[static_cast<std::size_t>(position)], list), currentPreset->presetID)) break;
  }
  RecallAsCurrent(list, position, parent);
  UpdatePresetsBar();
  YPresetManagerEventArgs args;
  args.manager = this;
  randomPresetDrawn.ExecuteImmediately(args);
  ClosePresetsWindow();
  return true;
}

// The index is zero-based and counts only direct children that are presets. With the children
// preset, Directory, preset, index 1 means the third child. An index that matches none raises.
void YPresetManager::UnpackTopLevelPreset(std::int32_t index, YXMLItem& tree) {
  std::int32_t seen = 0;
  for (YXMLItem* child = collection.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    if (child->GetName().CompareNoCase(YString::Literal("preset")) != 0) continue;
    if (seen++ != index) continue;
    UnpackPresetItem(*child, tree);
    if (child->GetAttributes().Find(YHashedName("compressed")) != nullptr) CopySharedAttributes(*child, tree);
    return;
  }
  throw YException(YString::Literal("Preset hasn't been found."));
}

bool YPresetManager::StoreNewPreset(YControl* parent) {
  if (!IsBound()) return false;
  LoadPresets();
  YPresetList list;
  CollectPresetItems(collection, list, false);
  // Until AppendSubItem the item belongs to this function, which is why both the refusal and every
  // exception free it. Afterwards the collection owns it.
  YXMLItem* item = YXMLItem::AllocateXMLItem(YString::Literal("preset"));
  bool stored = false;
  try {
    stored = StoreOwnerPreset(*item, static_cast<std::int32_t>(list.size()), parent, false, YString());
  } catch (...) {
    YXMLItem::FreeXMLItem(item);
    throw;
  }
  if (!stored) {
    YXMLItem::FreeXMLItem(item);
    return false;
  }
  collection.AppendSubItem(item);
  currentPreset->presetID = GetPresetPath(*item);
  currentPreset->name = item->GetAttributeString(YHashedName("name"), YString());
  SavePresets();
  UpdatePresetsBar();
  return true;
}

bool YPresetManager::ReplaceCurrentPreset(YControl* parent) {
  YPresetList list;
  if (!LoadPresetList(list, false)) return false;
  const std::int32_t position = FindPresetByID(collection, list, currentPreset->presetID);
  if (position < 0) throw YException(YString::Literal("No preset is selected."));
  YXMLItem& item = *list[static_cast<std::size_t>(position)];
  // The old content has to go before the owner stores. A "compressed" attribute left behind would
  // make a later recall try to unpack plain settings. The remaining attributes stay, and
  // SavePresets packs the item again.
  item.RemoveSubItems();
  item.GetValue().SetString(YString());
  item.RemoveAttribute(YHashedName("compressed"));
  StoreOwnerPreset(item, static_cast<std::int32_t>(list.size()), parent, true, YString());
  SavePresets();
  return true;
}

void YPresetManager::CreatePreset(YControl* parent, const YString& name, bool save) {
  if (!IsBound()) return;
  LoadPresets();
  YXMLItem* item = collection.AddSubItem(YString::Literal("preset"));
  // The item is already in the collection while the owner fills it, so a refusal has to take it
  // out again.
  if (!StoreOwnerPreset(*item, 0, parent, true, name)) {
    collection.RemoveSubItem(item, false);
    return;
  }
  // Set after storing, so the given name wins over any the owner wrote.
  item->SetAttributeString(YHashedName("name"), name);
  if (save) SavePresets();
}

// Saving writes just the ID, and nothing when it is empty. Loading fills the record without
// recalling the preset.
void YPresetManager::StoreCurrentPreset(YCurrentPreset& record, const YStoreContext& context) {
  YXMLItem& item = *context.item;
  if (context.IsSaving()) {
    if (record.presetID.IsEmpty()) return;
    item.SetAttributeString(YHashedName("CurrentPresetID"), record.presetID);
    return;
  }
  record.presetID = item.GetAttributeString(YHashedName("CurrentPresetID"), YString());
  if (item.GetAttributes().Find(YHashedName("CurrentPresetName")) != nullptr) {
    record.name = item.GetAttributeString(YHashedName("CurrentPresetName"), YString());
    return;
  }
  // Without a stored name, the part after the last "~" serves: for "Bass~Deep" the cut is 4, and
  // the four characters from 5 on give "Deep". An ID without "~" is used whole.
  const std::int32_t cut = record.presetID.FindLast(YString::Literal("~"), record.presetID.GetLength());
  record.name = cut < 0 ? record.presetID : record.presetID.Mid(cut + 1, record.presetID.GetLength() - cut - 1);
}
