#include "storage/store/PresetTreeMark.h"

#include "storage/tree/YXMLItem.h"

bool IsInPresetTree(const YXMLItem& item) {
  const YXMLItem* root = &item;
  while (root->GetParent() != nullptr) root = root->GetParent();
  return (root->GetFlags() & kPresetTreeMark) != 0;
}
