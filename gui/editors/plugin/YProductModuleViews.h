#pragma once

#include "foundation/text/YString.h"

class YControl;

// What makes the views of the product's modules that its definition places: the editor knows
// the item, the product knows its modules. GUI thread.
class YProductModuleViews {
 public:
  // The band view ("bandview") of the dynamic equalizer with the chain id moduleId, a new child
  // of parent that the parent owns. Raises YException when the chain has no such module.
  virtual YControl* CreateBandView(YControl& parent, const YString& moduleId) = 0;
  // Whether a band view this made is collapsed: a setting its module stores with its own.
  virtual bool IsBandViewCollapsed(YControl& view) const = 0;
  virtual void SetBandViewCollapsed(YControl& view, bool collapsed) = 0;

 protected:
  ~YProductModuleViews() = default;
};
