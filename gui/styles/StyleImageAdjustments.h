#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

class YBitmap;
class YStyle;
struct YColorization;
class YXMLItem;

// The per-pixel work a style definition asks of a skin image once, when it is read.
namespace style {

// "knobcompression" 1: every frame of the square-frame strip is stored as its difference to the
// frame above. 2: the alpha plane is the zlib resource named alphaName, every later frame stored
// as its difference to the first. Other values change nothing.
void DecodeKnobCompression(YBitmap& bitmap, std::int32_t compression, YStyle& style, const YString& alphaName);
// Red, green and blue of the pixels inside the clip rectangle become (c - 127) * l / 255 + m with
// l = trunc(contrast * 255) and m = trunc(brightness * 255) + 127, held to 0..255. A paletted
// bitmap is left alone.
void AdjustContrastInClip(YBitmap& bitmap, double contrast, double brightness);
// The image attributes "changecontrast", "changebrightness", "changesaturation",
// "multiplysaturation", then the main colours by the image's weights. Marks the bitmap changed
// when any of them ran.
void ApplyImageAdjustments(YBitmap& bitmap, YXMLItem& node, const YColorization& colorization, const YStyle& style);

}  // namespace style
