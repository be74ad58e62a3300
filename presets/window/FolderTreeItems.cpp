/*
 * Mirrors the nested folders of a collection as tree items and moves presets between those
 * folders. Each tree item's collection item links it to its folder: the build sets the link, and a
 * move follows it to the destination.
 */
#include "presets/window/FolderTreeItems.h"

#include <memory>

#include "foundation/system/YException.h"
#include "presets/manager/DesignerSwitch.h"
#include "presets/manager/YPresetManager.h"
#include "storage/tree/YXMLItem.h"

namespace {

// As deep as the collection's own walks go.
constexpr std::int32_t kMaxFolderDepth = 256;

bool IsRandomizerFolder(const YString& name) {
  return name.CompareNoCase(YString::Literal("Randomizer")) == 0 ||
         name.CompareNoCase(YString::Literal("Randomizer Multi")) == 0;
}

void AddLevel(YTreeItem& item, YXMLItem& folder, std::int32_t depth, bool designer) {
  // The folder passed in has depth 0, so a folder 256 levels below it is still accepted and one at
  // 257 raises.
  if (depth > kMaxFolderDepth) throw YException(YString::Literal("The preset folders are nested too deeply."));
  item.SetCollectionItem(&folder);
  const YHashedName nameKey(YString::Literal("Name"));
  for (YXMLItem* child = folder.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    if (child->GetName().CompareNoCase(YString::Literal("Directory")) != 0) continue;
    const YString name = child->GetRequiredAttribute(nameKey).AsString();
    if (!designer && IsRandomizerFolder(name)) continue;
    AddLevel(*item.AddFolder(name, child), *child, depth + 1, designer);
  }
  item.SortChildren([](const YTreeControlItem& a, const YTreeControlItem& b) {
    return static_cast<const YTreeItem&>(a).GetName().CompareNoCase(static_cast<const YTreeItem&>(b).GetName()) < 0;
  });
}

}  // namespace

void AddFolderTreeItems(YTreeItem& item, YXMLItem& folder) {
  // Built aside, so that a failure leaves the item as it was.
  YTreeItem built(item.GetName(), nullptr, item.GetFlags());
  AddLevel(built, folder, 0, IsDesignerMode());
  // The caller's item is first changed here, after the whole build has succeeded.
  item.SetCollectionItem(&folder);
  item.TakeChildrenOf(built);
}

bool MovePresetToFolder(YPresetManager& manager, YXMLItem* preset, YTreeItem* target) {
  if (preset == nullptr || target == nullptr) return false;
  if (YXMLItem* folder = target->GetCollectionItem()) {
    // Unlinked with true because the same item is appended again right below. A preset already in
    // the target folder goes through this too and becomes its last child.
    if (YXMLItem* parent = preset->GetParent()) parent->RemoveSubItem(preset, true);
    folder->AppendSubItem(preset);
  }
  if (manager.IsBound()) manager.SavePresets();
  return true;
}
