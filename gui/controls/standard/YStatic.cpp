/*
 * Sets up a display-only text control; without keepRatio its width ratio becomes 0 while the
 * height ratio stays as it was.
 */
#include "gui/controls/standard/YStatic.h"

#include "gui/styles/StyleVocabulary.h"

YStatic::YStatic(YControl* parent, const YString& name, const YCaptionRef& caption, bool keepRatio)
    : YTextControl(parent, name, caption) {
  SetFlag(flags::kTabStop, false);
  SetFlag(flags::kTextShadow, false);
  SetFlag(flags::kNoStateRepaint, true);
  SetControlType(style::kLookStatic);
  SetCaptionOpacity(kOpacity);
  if (!keepRatio) SetLayoutRatio(0, GetLayoutRatioY());
}
