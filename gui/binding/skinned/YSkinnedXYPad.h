#pragma once

#include <cstdint>

#include "foundation/graphics/YPoint.h"
#include "gui/binding/skinned/YSkinScale.h"
#include "gui/binding/skinned/YSlicedSkin.h"
#include "gui/controls/standard/YXYPad.h"
#include "gui/drawing/files/YImageSet.h"

class YImageRepository;
class YParameter;
class YXMLItem;

// An XY pad painted from a skin: a handle image over a sliced background, its travel kept inside
// the pad less a border and half the handle, and for a circular pad the item lines. Input is the
// XY pad's. A node whose handle image the skin lacks gives the plain XY pad. GUI thread only.
class YSkinnedXYPad : public YXYPad, public YSkinScale {
 public:
  YSkinnedXYPad(YControl* parent, const YString& name, YParameter* first, YParameter* second);
  ~YSkinnedXYPad() override;

  // Any count but 4 makes the pad circular with that many items.
  void SetItemCount(std::int32_t count);
  // Raises "No images are available for an XY pad." or the required-attribute error of "size".
  virtual void ReadTemplate(YXMLItem& node, YImageRepository& images);

  // The pad's rectangle less the inset of the last paint; at least one pixel each way.
  YRect GetPadRect() override;
  // a x the scale, ties to even.
  std::int32_t ScaleLength(std::int32_t pixels) override;
  bool PaintBackground(YDrawer& drawer) override;
  void Paint(YDrawer& drawer) override;

  YPoint GetInset() const { return inset; }
  YPoint GetHandleSize() const { return handleSize; }
  bool PaintsPlainLook() const { return plainLook; }

 private:
  YImageSet handleImages;
  YImageSet disabledHandleImages;
  YSlicedSkin background;
  std::uint8_t disabledAlpha = 30;
  std::uint32_t backgroundColor = 0;
  std::uint32_t lineColor = 0xFF000000;
  YPoint border;
  YPoint handleSize{1, 1};
  double resize = 1.0;
  bool coloredLines = true;
  bool paintLines = false;
  std::uint8_t bitmapAlpha = 255;
  YPoint inset;
  bool plainLook = false;
};
