#pragma once

#include <cstdint>

#include "foundation/graphics/YRect.h"
#include "foundation/graphics/YSize.h"
#include "gui/styles/YImageSlicing.h"
#include "gui/styles/YRectangleShape.h"
#include "gui/styles/YStateImageList.h"

class YDrawer;
class YStyle;
class YStyledControl;
class YXMLItem;

// One state of a state image set: the colourisation and slicing its images inherit, the shape
// painted over them, and the images. A copy is independent of its source (the images are deep).
class YStateImage : public YImageSlicing, public YRectangleShape {
 public:
  // Reads the state from node with templ (the set element's values) as defaults and rescales its
  // images by the scaling mode: 1 every image, 0 only oversampled ones, any other none (then only
  // the geometry is scaled). Returns the oversampling of the last image rescaled, else 1.
  std::int32_t Read(YXMLItem& node, YStyle& style, const YStateImage& templ, std::int32_t scalingMode);
  // Sizes from the images, the shape colours tinted by the main colours, the nearest-neighbour
  // mark of a single stretched image at a scale away from 1; the state becomes defined.
  void Finish(YStyle& style);
  // Paints the state into rect (inclusive corners) at the state alpha: the chosen image sliced,
  // stretched, turned or swept by the knob links (fill) or fitted at its size (no fill), then the
  // shape.
  void Paint(const YStyledControl& control, YDrawer& drawer, const YRect& rect, std::uint8_t stateAlpha, bool fill);
  // The shape colours tinted by the control's colorize colour.
  void GetShapeColors(const YStyledControl& control, std::uint32_t& fillColor, std::uint32_t& frameColor) const;
  // The first image that fits the rectangle (a single one always); null when none does.
  YSlicedImage* ChooseImage(const YRect& rect) const;
  // The image's bitmap, or its copy colourised with the colorize colour.
  const YBitmap& ColorizedBitmap(YSlicedImage& image, std::uint32_t colorize) const;
  // Every image turned by 90 degrees clockwise, with the sizes that go with them swapped.
  void RotateClockwise();

  bool defined = false;
  YStateImageList images;
  YSize imageSize{1, 1};
  // Set by the knob reader only: the knob look's value and arc origin, whether the images sweep
  // an arc or turn, and the base angle in radians.
  const double* valueLink = nullptr;
  const double* originLink = nullptr;
  bool arc = false;
  bool rotation = false;
  double baseAngle = 0;
};
