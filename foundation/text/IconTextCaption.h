#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/YCaption.h"

class YImage;

// A new caption of the plain text with the image as its icon at the placement
// (YCaption::kIconRight, kIconLeft, kIconBelow or kIconAbove).
YCaptionRef MakeIconTextCaption(const YString& text, std::shared_ptr<YImage> icon, std::int32_t placement);
