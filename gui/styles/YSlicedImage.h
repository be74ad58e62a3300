#pragma once

#include "gui/drawing/images/YBitmap.h"
#include "gui/styles/YColorizedBitmapCache.h"
#include "gui/styles/YImageSlicing.h"

class YStyle;
class YXMLItem;

// One image of a state: its slicing and colourisation, its bitmap as the definition read made it
// (decoded, inverted, corrected and tinted by the main colours) and its colourised copies.
struct YSlicedImage {
  YImageSlicing header;
  YBitmap bitmap;
  YColorizedBitmapCache cache;

  // Reads one "image" child with the state's values as defaults and loads its bitmap from the
  // style's resources ("id" is required; a name the resources lack gives a transparent pixel).
  void Read(YXMLItem& node, YStyle& style, const YImageSlicing& state);
  // An independent copy of the header, the bitmap and the colourised copies.
  void CopyFrom(const YSlicedImage& source);
};
