#pragma once

#include "gui/controls/lists/YListBox.h"

// The list box of the "listbox" element: it owns an item list of captioned items read from the
// element's "item" children.
class YDescribedListBox : public YListBox {
 public:
  using YListBox::YListBox;

  // The list box attributes, then one item per "item" child (its caption attributes, "check",
  // "hascheckbox", "enabled", "selected"), then "selected" again, now that there are items, and
  // "checkboxes".
  void ReadDefinition(YXMLItem& node) override;
};
