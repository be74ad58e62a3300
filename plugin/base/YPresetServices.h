#pragma once

#include "foundation/text/YString.h"

class YXMLItem;

// What the plug-in's objects need of the preset layer: the name of a preset item and the header
// of a new preset. The preset layer installs its own; until then the neutral one reads "name"
// and writes the header quietly, asking nothing.
class YPresetServices {
 public:
  virtual ~YPresetServices() = default;

  // The "name" attribute of a preset item; "Unnamed preset" when it has none.
  virtual YString ReadPresetName(const YXMLItem& item);
  // Unless quiet, asks the user for the new preset's name and information, and writes them into
  // the item; false when the user cancels.
  virtual bool StorePresetHeader(YXMLItem& item, bool quiet);
};

YPresetServices& GetPresetServices();
// Installs services (nullptr restores the neutral ones) and returns the ones they replace.
YPresetServices* SetPresetServices(YPresetServices* services);
