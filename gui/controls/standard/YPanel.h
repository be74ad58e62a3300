#pragma once

#include "gui/controls/base/YControl.h"
#include "values/editing/YEditorBindingControls.h"

// A plain container ("panel"): with background the style paints it as a panel; without, it paints
// nothing and leaves its help to its parent.
class YPanel : public YControl, public YPanelControl {
 public:
  YPanel(YControl* parent, const YString& name, bool background);

  void GrowContentToMinimalSize(bool enlarge) override { GrowToMinimalSize(enlarge); }
};
