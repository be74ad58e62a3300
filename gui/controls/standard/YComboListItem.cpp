/*
 * Builds a list row whose caption and stored text share one string.
 */
#include "gui/controls/standard/YComboListItem.h"

#include "foundation/text/YCaption.h"

YComboListItem::YComboListItem(const YString& text)
    : YMenuItem(YCaptionRef(text, YCaption::kSingleLine), 0), text(text) {}
