/*
 * Fills the tree from a description node: the inherited attributes first, then an owned root with
 * its items, then the current item and the flags.
 */
#include "gui/controls/lists/YTreeControlElement.h"

#include "storage/tree/YXMLItem.h"

void YTreeControlElement::ReadDefinition(YXMLItem& node) {
  YTreeControl::ReadDefinition(node);
  auto* newRoot = new YTreeControlItem(YCaptionRef(), YTreeControlItem::kDescribedFlags);
  SetRoot(newRoot, true);
  YTreeControlItem* selected = newRoot->ReadDefinition(*node.GetOrAddSubItem(YString::Literal("item")));
  Actualise();
  // Actualise has already made the first row current, so this is needed just for a different item.
  if (selected != nullptr && selected != GetCurrentItem()) SetCurrentItem(selected);
  if (node.HasAttribute("checkboxes")) {
    const std::uint8_t list = GetListFlags();
    SetListFlags(std::uint8_t(node.GetAttribute().AsInt32() != 0 ? list | kItemChecks : list & ~kItemChecks));
  }
  if (node.HasAttribute("showroot")) {
    const std::uint8_t tree = GetTreeFlags();
    SetTreeFlags(std::uint8_t(node.GetAttribute().AsInt32() != 0 ? tree | kShowRoot : tree & ~kShowRoot));
  }
  if (node.HasAttribute("open")) {
    // Null stands for the root. The rebuild is left to the Actualise that follows, so it runs
    // once.
    SetBranchOpen(nullptr, node.GetAttribute().AsInt32() != 0, false);
    Actualise();
  }
}
