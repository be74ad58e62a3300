#include "storage/store/PresetTreeMark.h"

#include "storage/tree/YXMLItem.h"

namespace {

std::uint8_t RootFlags(const YXMLItem& item) {
  const YXMLItem* root = &item;
  while (root->GetParent() != nullptr) root = root->GetParent();
  return root->GetFlags();
}

}  // namespace

bool IsInPresetTree(const YXMLItem& item) { return (RootFlags(item) & kPresetTreeMark) != 0; }

bool LeavesOutKeptObjects(const YXMLItem& item) {
  return (RootFlags(item) & (kPresetTreeMark | kKeptOutObjectsMark)) == kPresetTreeMark;
}
