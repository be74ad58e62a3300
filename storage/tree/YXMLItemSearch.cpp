/*
 * Counts matching descendants by walking the tree's links with one moving pointer, testing an item
 * before its children and changing nothing.
 */
#include "storage/search/YSearchWordList.h"
#include "storage/tree/YXMLItem.h"

std::int32_t YXMLItem::CountSearchMatches(const YString& itemName, const YHashedName& firstAttribute,
                                          const YHashedName& secondAttribute, const YSearchWordList& search) const {
  std::int32_t count = 0;
  // Every item below this one, in document order, through the links.
  const YXMLItem* node = GetFirstSubItem();
  while (node != nullptr) {
    if (node->GetName().CompareNoCase(itemName) == 0) {
      YString text = node->GetAttributeString(firstAttribute, YString());
      text.Append(u' ');
      text.Append(node->GetAttributeString(secondAttribute, YString()));
      if (search.Matches(text)) ++count;
    }
    if (node->GetFirstSubItem() != nullptr) {
      node = node->GetFirstSubItem();
      continue;
    }
    while (node->GetNext() == nullptr && node->GetParent() != this) node = node->GetParent();
    // The climb ends at an item with a next sibling or at a direct child of this one; a last child
    // gives null here, which stops the walk before this item's own siblings.
    node = node->GetNext();
  }
  return count;
}
