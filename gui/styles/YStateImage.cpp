/*
 * Reads, sizes and paints one state of a control part. Read takes the state's own attributes
 * first, because each image child inherits them, then rescales images and geometry and ends in
 * Finish, which derives the final size and colours. Paint picks an image for the rectangle, takes
 * its plain or colourised bitmap, draws it in the way the fill flag and the knob fields ask for,
 * and lays the shape on top. Colourised copies are kept in each image's cache, so painting can add
 * to the state's data.
 */
#include "gui/styles/YStateImage.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "foundation/graphics/ColorWithAlpha.h"
#include "foundation/graphics/ColorizeColor.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/drawing/drawer/YFrameShape.h"
#include "gui/drawing/images/YImageAdjustment.h"
#include "gui/styles/YStyle.h"
#include "gui/styles/YStyledControl.h"
#include "storage/tree/YSubItemIterator.h"
#include "storage/tree/YXMLItem.h"

namespace {

// The tint of a control's colorize colour at a state's weight: ((a + 1) * weight) >> 8.
YColor WeightedTint(std::uint32_t colorize, std::int32_t weight) {
  YColor tint = YColor::FromARGB(colorize);
  // Adding 1 to the alpha lets an opaque tint take the weight unchanged: alpha 255 at weight 128
  // gives 256 * 128 >> 8 = 128.
  tint.a = static_cast<std::uint8_t>(((tint.a + 1u) * static_cast<std::uint32_t>(weight & 0xFF)) >> 8);
  return tint;
}

// The fill's second colour: its largest channel moved by g towards the middle of the range's far
// side, the others in proportion.
std::uint32_t GradientColor(std::uint32_t fill, std::int32_t gradient) {
  YColor color = YColor::FromARGB(fill);
  const std::int32_t g = gradient & 0xFF;
  const std::int32_t m = std::max({color.r, color.g, color.b});
  // Bright fills get darker and dark ones lighter, so there is room for the step on either side.
  // With g = 16, the fill (200, 100, 50) has m = 200 and target 184 and becomes (184, 92, 46).
  // Black has no proportions to keep and turns into the grey (16, 16, 16), which also avoids
  // dividing by zero.
  const std::int32_t target = m >= 128 ? std::max(m - g, 0) : std::min(m + g, 255);
  for (std::uint8_t* c : {&color.r, &color.g, &color.b})
    *c = static_cast<std::uint8_t>(m == 0 ? target : *c * target / m);
  return color.ToARGB();
}

// A link value as the painter may use it: within 0..1, NaN as 0.
double LinkValue(const double* link) {
  // The test is written as a negation because NaN > 0 is false, which sends NaN to 0 together with
  // negative values and a null link.
  if (link == nullptr || !(*link > 0)) return 0;
  return std::min(*link, 1.0);
}

// Corners are inclusive, so left 0 and right 9 make a width of 10.
std::int32_t RectWidth(const YRect& rect) { return rect.right - rect.left + 1; }
std::int32_t RectHeight(const YRect& rect) { return rect.bottom - rect.top + 1; }

}  // namespace

std::int32_t YStateImage::Read(YXMLItem& node, YStyle& style, const YStateImage& templ, std::int32_t scalingMode) {
  // Both bases must be filled before the loop over the children, which hands this state to each
  // image as its defaults.
  YRectangleShape::Read(*this, node, style, templ);
  YImageSlicing::Read(*this, node, templ);
  images.Clear(true);
  std::int32_t result = 1;
  YSubItemIterator children;
  for (children.Begin(&node, "image"); children.Next();) {
    YSlicedImage& image = images.Append();
    image.Read(*children.GetCurrent(), style, *this);
    const std::int32_t e = image.header.oversampling;
    if (scalingMode == 1 || (scalingMode == 0 && e >= 2)) {
      YBitmap& bitmap = image.bitmap;
      // Dividing by the oversampling gives the nominal size, which is then scaled: 40 pixels at
      // oversampling 2 and scale 1.5 become 20, then 30. The lower bound of 1 keeps a tiny image
      // from vanishing.
      bitmap.Rescale({std::max(1, style.ScaleX(bitmap.GetWidth() / e)), std::max(1, style.ScaleY(bitmap.GetHeight() / e))},
                     2);
      // The corners are distances in the bitmap's pixels and must shrink or grow with it, or the
      // slices would cut at the wrong places.
      image.header.hcorner = style.ScaleX(image.header.hcorner / e);
      image.header.vcorner = style.ScaleY(image.header.vcorner / e);
      result = e;
    }
  }
  // The geometry is written in nominal units, so it is scaled but not divided by the oversampling.
  // In mode 0 it stays unscaled unless an oversampled image was rescaled. This has to precede
  // Finish, which compares width and height with the sizes of the rescaled bitmaps.
  if (scalingMode != 0 || result >= 2) {
    width = style.ScaleX(width);
    rectangleborderx = style.ScaleX(rectangleborderx);
    rectangleofsx = style.ScaleX(rectangleofsx);
    linewidth = style.ScaleX(linewidth);
    cornersize = style.ScaleX(cornersize);
    height = style.ScaleY(height);
    rectanglebordery = style.ScaleY(rectanglebordery);
    rectangleofsy = style.ScaleY(rectangleofsy);
  }
  Finish(style);
  return result;
}

void YStateImage::Finish(YStyle& style) {
  const std::int32_t n = images.GetCount();
  if (n > 0) {
    const YBitmap& first = images.First().bitmap;
    imageSize = {first.GetWidth(), first.GetHeight()};
    // The last image sets a lower bound for the state's size, while the reported image size is
    // that of the first.
    width = std::max(width, images.Last().bitmap.GetWidth());
    height = std::max(height, images.Last().bitmap.GetHeight());
  }
  defined = true;
  // The tinted colours replace the ones read, so another Finish without a new Read would feed them
  // through the main colours again.
  color = YColorization::ApplyMainColors(*this, color, style, false);
  rectanglecolor = YColorization::ApplyMainColors(*this, rectanglecolor, style, true);
  // This replaces the size found above, including a written width or height, by the largest
  // minimum among the images: minimal widths of 20 and 32 give 32.
  if (n > 0 && minimalsizebycorners) {
    width = images[0].header.minw;
    height = images[0].header.minh;
    for (std::int32_t i = 1; i < n; ++i) {
      width = std::max(width, images[i].header.minw);
      height = std::max(height, images[i].header.minh);
    }
  }
  const double scale = style.GetScaleFactor();
  // The mark is left off between 0.8 and 1.2, both ends excluded: a scale of 1.0 does not set it,
  // 1.25 does. Assigning the image list to another clears it in the copy.
  if (n == 1 && !(scale > 0.8 && scale < 1.2)) {
    YSlicedImage& image = images.First();
    if (image.header.fill == kLayoutStretch && image.header.hcorner == 0 && image.header.vcorner == 0)
      image.bitmap.SetFlag(YImage::kNearestNeighbour, true);
  }
}

YSlicedImage* YStateImage::ChooseImage(const YRect& rect) const {
  const std::int32_t n = images.GetCount();
  if (n == 0) return nullptr;
  if (n == 1) return &images.First();
  // Order decides when several images fit. With minimal widths 40 and 20 and enough height, a 50
  // wide rectangle takes the first and a 30 wide one the second; at 10 none fits and Paint draws
  // only the shape.
  for (std::int32_t i = 0; i < n; ++i)
    if (images[i].header.minw <= RectWidth(rect) && images[i].header.minh <= RectHeight(rect)) return &images[i];
  return nullptr;
}

const YBitmap& YStateImage::ColorizedBitmap(YSlicedImage& image, std::uint32_t colorize) const {
  if ((colorize >> 24) == 0 || colorizeWeight <= 0) return image.bitmap;
  // The colorize colour is the whole cache key. The weight, algorithm and saturation settings are
  // not part of it, so copies made earlier do not follow a later change of these.
  if (YBitmap* copy = image.cache.Find(colorize)) return *copy;
  auto copy = std::make_unique<YBitmap>();
  copy->Assign(image.bitmap);
  YImageAdjustment adjustment;
  adjustment.enabled = true;
  adjustment.color = WeightedTint(colorize, colorizeWeight);
  adjustment.colorizeSaturation = withSaturationColorize;
  adjustment.colorizeBrightness = withBrightness;
  adjustment.algorithm = algorithm;
  adjustment.Apply(*copy);
  return image.cache.Add(colorize, std::move(copy));
}

void YStateImage::Paint(const YStyledControl& control, YDrawer& drawer, const YRect& rect, std::uint8_t stateAlpha,
                        bool fillRect) {
  // Adding 1 makes a full image alpha neutral: state alpha 128 with alpha 255 stays 128, and 255
  // with alpha 127 gives 127.
  const std::uint32_t opacity = (std::uint32_t{stateAlpha} * (alpha + 1u)) >> 8;
  if (YSlicedImage* image = ChooseImage(rect)) {
    const YBitmap& bitmap = ColorizedBitmap(*image, control.GetColorize());
    const std::int32_t w = bitmap.GetWidth();
    const std::int32_t h = bitmap.GetHeight();
    const YRect whole{0, 0, w - 1, h - 1};
    const YImageSlicing& slicing = image->header;
    const auto paintSliced = [&](const YRect& source) {
      drawer.PaintSlicedBitmap(rect, bitmap, source, {slicing.hcorner, slicing.vcorner}, slicing.fill, slicing.hfill,
                               slicing.vfill, opacity, op, 1.0);
    };
    const double v = LinkValue(valueLink);
    if (!fillRect) {
      drawer.DrawFittedImage(rect, bitmap, whole, 0, opacity, op, {-1, -1});
    } else if (rotation) {
      // The angle runs from 0 to minus the full sweep: with a base angle of pi/4, the value 0.5
      // turns the image by -0.75 pi.
      const auto angle = static_cast<float>((2 * baseAngle - 2 * std::numbers::pi) * v);
      drawer.RotatedBlt(rect, bitmap, whole, angle, opacity, op);
    } else if (valueLink == nullptr) {
      paintSliced(whole);
    } else {
      // A strip of square frames, one per value step; a strip shorter than a frame is one frame.
      const std::int32_t side = std::max(w, 1);
      // A 64 by 640 strip holds 10 frames. The value 0.5 gives 9 * 0.5 = 4.5, which the default
      // rounding to even takes to frame 4, rows 256 to 319.
      const std::int32_t n = std::max(h / side, 1);
      const auto frame = std::clamp(static_cast<std::int32_t>(std::nearbyint((n - 1) * v)), 0, n - 1);
      const YRect source{0, frame * side, side - 1, std::min(frame * side + side, h) - 1};
      if (arc) {
        const double origin = LinkValue(originLink);
        const double sweep = 2 * std::numbers::pi - 2 * baseAngle;
        // An arc over practically the whole range needs no clipping and is drawn as a plain
        // stretch. Otherwise both links map to angles from the base angle on: at pi/4 the sweep is
        // 1.5 pi, so the values 0 to 1 cover pi/4 to 1.75 pi.
        if (origin < 0.0001 && v > 0.9999)
          drawer.StretchBlt(rect, bitmap, source, opacity, op);
        else
          drawer.StretchBltArc(rect, bitmap, source, origin * sweep + baseAngle, v * sweep + baseAngle, opacity, op);
      } else {
        paintSliced(source);
      }
    }
  }

  std::uint32_t fillColor = 0;
  std::uint32_t frameColor = 0;
  GetShapeColors(control, fillColor, frameColor);
  if ((fillColor >> 24) == 0 && (frameColor >> 24) == 0) return;
  // Only the state alpha fades the shape; the image opacity computed above is not used for it.
  fillColor = ColorWithAlpha(fillColor, (((fillColor >> 24) + 1) * stateAlpha) >> 8);
  frameColor = ColorWithAlpha(frameColor, (((frameColor >> 24) + 1) * stateAlpha) >> 8);

  YFrameShape shape;
  // The offset moves both edges the same way and the border pulls them inwards: left 0 and right
  // 99 with offset 2 and border 5 become 7 and 96.
  shape.rect = {rect.left + rectangleofsx + rectangleborderx, rect.top + rectangleofsy + rectanglebordery,
                rect.right + rectangleofsx - rectangleborderx, rect.bottom + rectangleofsy - rectanglebordery};
  shape.fillMode = op;
  shape.borderMode = op;
  if (op == kPaintCopy && !images.IsEmpty()) {
    // Copy would punch the shape's own transparency through the images under it.
    shape.fillMode = (fillColor >> 24) == 255 ? kPaintCopy : kPaintAlphaBlend;
    shape.borderMode = (frameColor >> 24) == 255 ? kPaintCopy : kPaintAlphaBlend;
  }
  shape.borderWidth = linewidth;
  shape.cornerSize = cornersize;
  shape.borderColor = frameColor;
  shape.fillColor = fillColor;
  // The second colour is derived from the faded fill and keeps its alpha, so both ends of the
  // gradient are equally opaque.
  shape.secondFillColor = gradient > 0 ? GradientColor(fillColor, gradient) : fillColor;
  shape.gradientType = gradienttype;
  shape.cornerType = cornertype;
  drawer.PaintShape(shape);
}

void YStateImage::GetShapeColors(const YStyledControl& control, std::uint32_t& fillColor,
                                 std::uint32_t& frameColor) const {
  // Both outputs are set before the early return, so a control without a colorize colour gets the
  // state's own colours. Fill and frame have separate weights, and a weight of 0 leaves that
  // colour untinted.
  fillColor = color;
  frameColor = rectanglecolor;
  const std::uint32_t colorize = control.GetColorize();
  if ((colorize >> 24) == 0) return;
  const auto tint = [&](std::uint32_t& value, std::int32_t weight) {
    if (weight <= 0) return;
    YColor tinted = YColor::FromARGB(value);
    ColorizeColor(tinted, WeightedTint(colorize, weight), withSaturationColorize, withBrightness, algorithm);
    value = tinted.ToARGB();
  };
  tint(fillColor, colorizeWeight);
  tint(frameColor, rectangleColorizeWeight);
}

void YStateImage::RotateClockwise() {
  for (std::int32_t i = 0; i < images.GetCount(); ++i) {
    YSlicedImage& image = images[i];
    image.bitmap.RotateClockwise();
    // Minimum sizes and corners are measured along the bitmap's axes, so leaving them would make
    // ChooseImage and the slicing work on the wrong axis.
    std::swap(image.header.minw, image.header.minh);
    std::swap(image.header.hcorner, image.header.vcorner);
  }
  std::swap(minw, minh);
  std::swap(hfill, vfill);
  std::swap(width, height);
  std::swap(rectangleborderx, rectanglebordery);
  std::swap(rectangleofsx, rectangleofsy);
}
