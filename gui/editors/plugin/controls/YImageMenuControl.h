#pragma once

#include "gui/binding/skinned/YSkinnedMenuSelector.h"

// The product editor's menu: the skinned menu selector over a multiparameter's selection, with
// the scale the editor's placement gives it. Its options start as the selector's: no background
// colour; disabled alpha 30, opaque bitmaps, no arrows and no click switching (the four option
// bytes of one 32-bit 65310); opaque white arrows (−1); a resize of 1.
class YImageMenuControl : public YSkinnedMenuSelector {
 public:
  using YSkinnedMenuSelector::YSkinnedMenuSelector;

};
