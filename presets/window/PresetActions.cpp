/*
 * Edits presets inside the collection tree and saves the collection through the manager after the
 * edit. Favourite, name and info are attributes of the preset's item, while order and deletion
 * concern the children of its parent folder. PresetPlaceBeside computes the place that
 * MovePresetInFolder takes, so the two must count alike.
 */
#include "presets/window/PresetActions.h"

#include <algorithm>
#include <vector>

#include "presets/manager/YPresetManager.h"
#include "storage/tree/YXMLItem.h"

namespace {

void SetText(YXMLItem& preset, const char* key, const YString& text) {
  preset.SetAttributeString(YHashedName(YString::Literal(key)), text);
}

}  // namespace

void TogglePresetFavourite(YPresetManager& manager, YXMLItem& preset) {
  const YHashedName favourite(YString::Literal("Favourite"));
  // The presence of the attribute is the mark, whatever its value, so switching off removes it
  // instead of storing 0.
  if (preset.GetAttributes().Find(favourite) != nullptr) {
    preset.RemoveAttribute(favourite);
  } else {
    YVariant one;
    one.SetInt8(1);
    preset.SetAttribute(favourite, one);
  }
  manager.SavePresets();
}

void RenamePreset(YPresetManager& manager, YXMLItem& preset, const YString& name, const YString& info) {
  SetText(preset, "name", name);
  // An empty info keeps the stored one here; SetPresetInformation writes empty text too.
  if (!info.IsEmpty()) SetText(preset, "info", info);
  manager.SavePresets();
}

void SetPresetInformation(YPresetManager& manager, YXMLItem& preset, const YString& info) {
  SetText(preset, "info", info);
  manager.SavePresets();
}

void DeletePreset(YPresetManager& manager, YXMLItem& preset) {
  if (YXMLItem* folder = preset.GetParent()) folder->RemoveSubItem(&preset, false);
  manager.SavePresets();
}

bool MovePresetInFolder(YPresetManager& manager, YXMLItem& preset, std::int32_t to) {
  YXMLItem* folder = preset.GetParent();
  if (folder == nullptr) return false;
  std::vector<YXMLItem*> children;
  std::int32_t first = -1;
  std::int32_t source = -1;
  for (YXMLItem* child = folder->GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    if (first < 0 && child->GetName().CompareNoCase(YString::Literal("preset")) == 0)
      first = std::int32_t(children.size());
    if (child == &preset) source = std::int32_t(children.size());
    children.push_back(child);
  }
  if (source < 0) return false;
  const std::int32_t count = std::int32_t(children.size());
  // With the children Directory, A, B, C, first is 1. Moving A to 2 gives place 3, and the order
  // becomes Directory, B, C, A. A negative target ends at the first preset's place, one too large
  // at the end.
  const std::int32_t place = std::clamp(first + to, first, count - 1);
  if (place == source) return false;
  // Every child is unlinked and linked again in the new order: the tree has no insertion at a place.
  children.erase(children.begin() + source);
  children.insert(children.begin() + place, &preset);
  // All children are unlinked before the first is appended, so the appends alone determine the
  // final order.
  for (YXMLItem* child : children) folder->RemoveSubItem(child, true);
  for (YXMLItem* child : children) folder->AppendSubItem(child);
  manager.SavePresets();
  return true;
}

void SortFolderByName(YPresetManager& manager, YXMLItem& folder) {
  folder.SortSubItems(YHashedName("name"));
  manager.SavePresets();
}

std::int32_t PresetPlaceBeside(const YXMLItem& preset, const YXMLItem& anchor, bool after) {
  const YXMLItem* folder = preset.GetParent();
  if (folder == nullptr) return 0;
  // Counted as MovePresetInFolder places: from the first preset on, the moved one left out.
  std::int32_t place = 0;
  bool counting = false;
  for (const YXMLItem* child = folder->GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    counting = counting || child->GetName().CompareNoCase(YString::Literal("preset")) == 0;
    // For A, B, C with A to go after C, A is skipped, B counts as 0 and C as 1, so the result is
    // 2, which MovePresetInFolder turns into the last place.
    if (!counting || child == &preset) continue;
    if (child == &anchor) return after ? place + 1 : place;
    ++place;
  }
  // An anchor not met in the count gives the place after all the others.
  return place;
}
