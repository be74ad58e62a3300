#pragma once

class YXMLItem;

// Visits an item and its whole subtree depth first, each item before its children, without
// recursion and without a stack: the walk follows the tree's own parent and sibling links.
//
//   YXMLWalker walker;
//   for (walker.Begin(root); walker.Next();) Visit(walker.GetCurrent());
//
// The visitor may clear the current item's children, or unlink and free the current item when it
// has neither attributes nor children; the walk goes on with the next item. Other changes above or
// at the current item are not allowed while the walker is in use.
class YXMLWalker {
 public:
  void Begin(YXMLItem* root);
  // The root first, then every item below it; false once all are visited, and from then on.
  bool Next();

  YXMLItem* GetCurrent() const { return current; }

 private:
  YXMLItem* root = nullptr;
  YXMLItem* current = nullptr;
  // Taken when current was visited, so that current may go away: its parent and next sibling, and
  // whether it had anything below it (an item with attributes but no children counts, which
  // changes nothing in the order).
  YXMLItem* parentOfCurrent = nullptr;
  YXMLItem* nextOfCurrent = nullptr;
  bool descend = false;
  bool first = false;
};
