/*
 * Walks a sibling list with one shared loop, which the two public searches call with different
 * name tests.
 */
#include "storage/tree/YSubItemIterator.h"

#include "storage/tree/YXMLItem.h"

void YSubItemIterator::Begin(YXMLItem* parent, const YString& childName) {
  current = parent->GetFirstSubItem();
  following = nullptr;
  fresh = true;
  name = childName;
}

template <class Matches>
bool YSubItemIterator::Advance(Matches matches) {
  // Only the first call after Begin starts at current; later ones start at following, which is
  // null once a search fails, so further calls return false too.
  YXMLItem* candidate = fresh ? current : following;
  fresh = false;
  while (candidate != nullptr && !matches(candidate->GetName())) candidate = candidate->GetNext();
  current = candidate;
  following = candidate != nullptr ? candidate->GetNext() : nullptr;
  return candidate != nullptr;
}

bool YSubItemIterator::Next() {
  return Advance([this](const YString& childName) { return childName.CompareNoCase(name) == 0; });
}

bool YSubItemIterator::NextWithPrefix() {
  const std::int32_t length = name.GetLength();
  return Advance(
      [this, length](const YString& childName) { return childName.CompareNoCaseAt(0, name, 0, length) == 0; });
}
