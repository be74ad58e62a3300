#pragma once

#include <cstdint>
#include <span>

#include "foundation/containers/YAlignedArray.h"
#include "foundation/graphics/YPoint.h"
#include "foundation/graphics/YRect.h"
#include "foundation/graphics/YSize.h"
#include "foundation/text/YString.h"
#include "gui/drawing/drawer/ColumnSpans.h"
#include "gui/drawing/drawer/YBitmapLayout.h"
#include "gui/drawing/drawer/YDrawerOperations.h"
#include "gui/drawing/drawer/YDrawerTypes.h"

struct YFrameShape;
struct YKeptFillSpans;
struct YKeptLineVisits;

// The drawing surface that every control, style and editor paints through. Colours are 32-bit
// words (0xAARRGGBB, straight alpha), paint modes PaintMode values (only 1 to 26 draw), opacities
// 8 bits (the low byte counts). No operation changes the records it is handed. The order of the
// virtual operations is fixed: the window and OpenGL drawers bind to it.
class YDrawer {
 public:
  virtual ~YDrawer() = default;
  virtual std::int32_t GetWidth() = 0;
  virtual std::int32_t GetHeight() = 0;

  // Style queries; the font index -1 stands for the owner's own font. A drawer without a style
  // of its own asks the inner drawer; without one it answers neutrally (no style, unscaled).
  virtual const YAlphaMask* GetStyleIcon(std::int32_t index);
  virtual const YBitmap* GetStyleSymbol(std::int32_t index);
  virtual const YFont* GetStyleFont(std::int32_t index);
  virtual std::uint32_t GetStyleColor(std::int32_t index);
  virtual std::uint32_t AdjustStyleColor(std::uint32_t color);
  virtual std::int32_t GetStyleMetric(std::int32_t index);
  virtual std::int32_t ScaleX(std::int32_t value);
  virtual std::int32_t ScaleY(std::int32_t value);
  virtual std::uint8_t GetStateFlags();
  virtual void SetStateFlags(std::uint8_t flags);

  virtual YRect GetClipRect() = 0;
  virtual void SetClipRect(const YRect& rect) = 0;

  // The painting operations, each drawer's own (listed in YDrawerOperations.h).
  Y_DRAWER_PAINTING_OPERATIONS(Y_PURE, Y_SHARED)

  // What seldom changes, painted reusing what was kept (listed in YDrawerOperations.h).
  Y_DRAWER_KEPT_OPERATIONS(Y_SHARED)

  // Text as painters draw it: nothing for a transparent colour or a font without face (or none);
  // the rectangle moved by the origin; with a line height above 10 and a shadow strength, first
  // the shadow in the inverted colour one pixel right and down. textFlags as YTextLayout::Begin.
  void AlignedTextOut(const YFont* font, const YRect& rect, const YString& text, std::uint8_t textFlags,
                      std::uint32_t color, std::int32_t mode);

  // Bitmaps in arrangements, drawn only through the virtual operations above, so every drawer
  // (an offset drawer moving them once) paints them alike. Opacity and mode pass unchanged.
  // The whole bitmap stretched to size, centred on the point.
  void StretchBltCentered(YPoint centre, const YBitmap& bitmap, YSize size, std::uint32_t opacity, std::int32_t mode);
  // The bitmap at the rectangle's width and its own aspect, from the top; below it the bitmap's
  // last tailRows rows stretched, or with no tail the fill colour at the opacity (alpha 0: nothing).
  void StretchBltToWidth(const YRect& rect, const YBitmap& bitmap, std::int32_t tailRows, const std::uint32_t& fillColor,
                         std::uint32_t opacity, std::int32_t mode);
  // Raises "Invalid bitmap layout flags specified for processing." for a layout above 3 without
  // bit 0x04; nothing catches it on the way to the caller.
  void PaintBitmapLayout(const YRect& rect, const YBitmap& bitmap, const YRect& source, std::uint8_t layout,
                         std::uint32_t opacity, std::int32_t mode);
  // The nine-part skin: corners of cornerSize source pixels (scaled as a whole when the scale is
  // not 1 or the rectangle is too small), edges and centre by their layouts. Returns the corner
  // scale applied, 1.0 when it returned early.
  double PaintSlicedBitmap(const YRect& rect, const YBitmap& bitmap, const YRect& source, YSize cornerSize,
                           std::uint8_t centreLayout, std::uint8_t edgeLayoutTopBottom, std::uint8_t edgeLayoutLeftRight,
                           std::uint32_t opacity, std::int32_t mode, double scale);
  // The image (of the source rectangle's size, or of imageSize when its width is not negative)
  // shrunk into the area at its aspect when too large and placed by YFitFlags. Returns where it
  // was drawn, (0, 0, -1, -1) when nothing was.
  YRect DrawFittedImage(const YRect& area, const YBitmap& bitmap, const YRect& source, std::uint8_t flags,
                        std::uint32_t opacity, std::int32_t mode, YSize imageSize);

  YDrawer* GetInnerDrawer() const { return inner; }
  YPoint GetOrigin() const { return origin; }
  YSize GetSizeOverride() const { return sizeOverride; }
  std::uint8_t GetTextShadowStrength() const { return textShadowStrength; }
  void SetTextShadowStrength(std::uint8_t strength) { textShadowStrength = strength; }

  // Frame shapes and gradients (DrawerFrameShapes.cpp, DrawerGradients.cpp), drawn only through
  // the virtual operations, so they look alike on every drawer.
  void PaintShape(const YFrameShape& shape);
  // The border bars, inset along their length: left before right, top before bottom.
  void PaintShapeVerticalLines(const YFrameShape& shape, std::int32_t inset, bool left, bool right);
  void PaintShapeHorizontalLines(const YFrameShape& shape, std::int32_t inset, bool top, bool bottom);
  // One FillRectangle per visible column (direction 1) or row (any other), coloured by its place
  // in the unclipped rectangle: color1 on the first line, color2 on the last.
  void FillGradient(const YRect& rect, std::uint32_t color1, std::uint32_t color2, std::int32_t direction,
                    std::int32_t mode);
  // A YGradientType through FillRectangleGradient; other types draw nothing.
  void FillGradientByType(const YRect& rect, std::uint32_t colorA, std::uint32_t colorB, std::int32_t type,
                          std::int32_t mode);
  // A to B over the first half, B to A over the second: halves one above the other for direction
  // 2, side by side (each filled in the given direction) for any other.
  void FillDoubleGradient(const YRect& rect, std::uint32_t colorA, std::uint32_t colorB, std::int32_t direction,
                          std::int32_t mode);

 protected:
  YDrawer() = default;
  YDrawer(YDrawer* inner, YPoint origin, YSize sizeOverride) : inner(inner), origin(origin), sizeOverride(sizeOverride) {}
  YDrawer(const YDrawer&) = delete;
  YDrawer& operator=(const YDrawer&) = delete;

  YDrawer* inner = nullptr;
  YPoint origin;
  YSize sizeOverride;
  std::uint8_t textShadowStrength = 0;
};
