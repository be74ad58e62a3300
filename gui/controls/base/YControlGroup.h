#pragma once

#include <vector>

#include "gui/controls/base/YControl.h"

// Controls that are switched on and off together, such as the options one setting governs. The
// group only points at them: they belong to their parents.
class YControlGroup {
 public:
  void Add(YControl* control) { controls.push_back(control); }
  const std::vector<YControl*>& GetControls() const { return controls; }
  // Each control in the order it was added.
  void SetEnabled(bool enable) {
    for (YControl* control : controls) control->SetEnabled(enable);
  }

 private:
  std::vector<YControl*> controls;
};
