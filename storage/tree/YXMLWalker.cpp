#include "storage/tree/YXMLWalker.h"

#include "storage/tree/YXMLItem.h"

namespace {

bool HasContents(const YXMLItem& item) { return item.GetAttributeCount() > 0 || item.GetSubItemCount() > 0; }

}  // namespace

void YXMLWalker::Begin(YXMLItem* start) {
  root = start;
  current = start;
  parentOfCurrent = nullptr;
  nextOfCurrent = nullptr;
  descend = HasContents(*start);
  first = true;
}

bool YXMLWalker::Next() {
  if (first) {
    first = false;
    return true;
  }
  if (current == nullptr) return false;
  YXMLItem* following = nullptr;
  if (descend) following = current->GetFirstSubItem();
  if (following == nullptr && current != root) {
    following = nextOfCurrent;
    // Past the last sibling: the next sibling of the nearest ancestor below the root that has one.
    for (YXMLItem* up = parentOfCurrent; following == nullptr && up != root; up = up->GetParent()) {
      following = up->GetNext();
    }
  }
  current = following;
  if (current == nullptr) return false;
  parentOfCurrent = current->GetParent();
  nextOfCurrent = current->GetNext();
  descend = HasContents(*current);
  return true;
}
