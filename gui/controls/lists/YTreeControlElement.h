#pragma once

#include "gui/controls/lists/YTreeControl.h"

// The tree of a "treecontrol" description element: a new owned root read from the element's first
// "item" child (an empty one is added when there is none), the node marked "selected" made current
// without an event, then "checkboxes", "showroot" and "open" for every level below the root.
class YTreeControlElement : public YTreeControl {
 public:
  using YTreeControl::YTreeControl;

  void ReadDefinition(YXMLItem& node) override;
};
