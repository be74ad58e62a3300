#pragma once

#include "foundation/text/YString.h"

class YXMLItem;

// Visits the children of one item that carry a name (accents and case folded), in order: the
// usual way to read repeated child items of one kind.
//
//   YSubItemIterator bands;
//   for (bands.Begin(item, "Band"); bands.Next();) Load(bands.GetCurrent());
//
// The next sibling is taken when a child is found, so the visitor may unlink and free the current
// child; the tree must not change otherwise while the iterator is in use.
class YSubItemIterator {
 public:
  void Begin(YXMLItem* parent, const YString& childName);
  // The next child whose whole name matches; false when the children are exhausted, and from then
  // on.
  bool Next();
  // As Next, for children whose name begins with the name looked for.
  bool NextWithPrefix();

  YXMLItem* GetCurrent() const { return current; }

 private:
  template <class Matches>
  bool Advance(Matches matches);

  YXMLItem* current = nullptr;
  YXMLItem* following = nullptr;
  bool fresh = false;
  YString name;
};
