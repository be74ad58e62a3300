/*
 * Scales a menu equally in both directions; the unchecked cast requires a YImageMenuControl.
 */
#include "gui/editors/plugin/controls/YImageMenuControl.h"

void YImageMenuControl::ApplyScale(YControl& control, double factor) {
  static_cast<YImageMenuControl&>(control).SetScale(factor, factor);
}
