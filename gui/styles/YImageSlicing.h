#pragma once

#include <cstdint>

#include "gui/styles/YColorization.h"

class YXMLItem;

// How a skin image is cut into nine pieces and laid over a target of any size (YBitmapLayout
// fills), after the colourisation it is read with.
struct YImageSlicing : YColorization {
  // The smallest target for which the image is used.
  std::int32_t minw = 0;
  std::int32_t minh = 0;
  // The corner columns and rows kept unstretched.
  std::int32_t hcorner = 0;
  std::int32_t vcorner = 0;
  // The image is stored at this many times its nominal size; never inherited, at least 1.
  std::int32_t oversampling = 1;
  // The top and bottom edges, the left and right edges, the centre.
  std::uint8_t hfill = 0;
  std::uint8_t vfill = 0;
  std::uint8_t fill = 0;

  // record and templ may be the same record.
  static void Read(YImageSlicing& record, YXMLItem& element, const YImageSlicing& templ);
  // An image used below twice its corners gets one pixel more than them.
  void ApplyCornerRule();
};
