/*
 * Builds a caption from the text, then sets its icon and placement through the reference Edit()
 * gives.
 */
#include "foundation/text/IconTextCaption.h"

#include <utility>

YCaptionRef MakeIconTextCaption(const YString& text, std::shared_ptr<YImage> icon, std::int32_t placement) {
  YCaptionRef caption(text, 0);
  YCaption& own = caption.Edit();
  own.SetIcon(std::move(icon));
  own.IconPlacement = placement;
  return caption;
}
