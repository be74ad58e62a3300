#pragma once

#include "gui/controls/description/YGUIRegistryEntry.h"

class YControl;
class YXMLItem;

// An element name ("grid", "knob"): Create builds the element node describes as a child of parent;
// inLayout asks for the new control in the parent's innermost layout.
class YGUIElementType : public YGUIRegistryEntry {
 public:
  using YGUIRegistryEntry::YGUIRegistryEntry;
  virtual void Create(YControl* parent, YXMLItem& node, bool inLayout) = 0;
};
