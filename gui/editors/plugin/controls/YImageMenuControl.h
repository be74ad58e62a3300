#pragma once

#include "gui/controls/skinned/YSkinnedMenuSelector.h"

// The product editor's menu: the skinned menu selector over a multiparameter's selection, with
// the scale the editor's placement gives it.
class YImageMenuControl : public YSkinnedMenuSelector {
 public:
  using YSkinnedMenuSelector::YSkinnedMenuSelector;

  static void ApplyScale(YControl& control, double factor);
};
