#pragma once

#include "foundation/text/YCaption.h"

class YControl;
class YXMLItem;

// The object whose settings a preset manager keeps: it writes them into a preset item and reads
// them back; the manager never looks inside. Its store begins with the preset header step
// (StorePresetHeader), which the manager prepares for the call.
class YPresetOwner {
 public:
  virtual ~YPresetOwner() = default;
  // The header step, then the settings into the item; false when the header step refused.
  virtual bool StorePreset(YXMLItem& item) = 0;
  // True when the settings of the tree were applied.
  virtual bool RestorePreset(YXMLItem& tree, YControl* parent) = 0;
  // The caption a stored preset is listed with: its "name" ("Unnamed preset" when empty); owners
  // may add an icon.
  virtual void ReadPresetName(YXMLItem& item, YCaptionRef& caption);
  // Runs after random settings were applied.
  virtual void PresetHook() {}
};
