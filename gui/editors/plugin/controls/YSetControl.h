#pragma once

#include "gui/binding/skinned/YSkinnedValueSetter.h"

// The product editor's set control: a click area that sets its multiparameter's parameter (not
// owned) to a fixed position, with a scale pair of its own for the editor's placement.
class YSetControl : public YSkinnedValueSetter {
 public:
  using YSkinnedValueSetter::YSkinnedValueSetter;

  double* GetScalePair() { return scale; }

 private:
  double scale[2] = {1.0, 1.0};
};
