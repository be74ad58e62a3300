/*
 * Sets up a text control as a passive caption: no tab stop, no text shadow, no repaint on state
 * changes and the opacity that YStatic uses.
 */
#include "gui/controls/standard/YLabel.h"

#include "gui/controls/standard/YStatic.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/styles/YStyle.h"

YLabel::YLabel(YControl* parent, const YString& name, const YCaptionRef& caption)
    : YTextControl(parent, name, caption) {
  SetFlag(flags::kTabStop, false);
  SetFlag(flags::kTextShadow, false);
  SetFlag(flags::kNoStateRepaint, true);
  SetControlType(style::kLookStatic);
  SetCaptionOpacity(YStatic::kOpacity);
  SetLayoutPlacement(1);
  SetLayoutRatio(0, 0);
}

void YLabel::GetContentSize(std::int32_t& width, std::int32_t& height) {
  YTextControl::GetContentSize(width, height);
  // The gap is part of the reported width, so a layout needs no spacer of its own here.
  if (YStyle* scaled = GetStyle()) width += scaled->GetMetric(kMetricLabelGap);
}
