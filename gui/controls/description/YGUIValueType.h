#pragma once

#include "gui/controls/description/YGUIRegistryEntry.h"

class YValue;
class YXMLItem;

// A value-type name ("int", "frequency"): Create reads a new value from the node that names the
// type; the caller owns it. Null when no maker is installed for the type.
class YGUIValueType : public YGUIRegistryEntry {
 public:
  using YGUIRegistryEntry::YGUIRegistryEntry;
  virtual YValue* Create(YXMLItem& node) = 0;
};
