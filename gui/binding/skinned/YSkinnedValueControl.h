#pragma once

#include <cstdint>

#include "foundation/graphics/YPoint.h"
#include "gui/binding/skinned/YControlTemplateFont.h"
#include "gui/binding/skinned/YSkinScale.h"
#include "gui/controls/standard/YValueControl.h"
#include "gui/drawing/files/YImageSet.h"

class YImageRepository;
class YParameter;
class YXMLItem;

// A parameter's value text over a nine-sliced background image, with an optional value bar from
// the origin to the value. Edited as every value control. GUI thread only.
class YSkinnedValueControl : public YValueControl, public YSkinScale {
 public:
  static constexpr std::int32_t kPlainLookKind = 19;

  YSkinnedValueControl(YControl* parent, const YString& name, YParameter* parameter);

  virtual void ReadTemplate(YXMLItem& node, YImageRepository& images);
  bool PaintBackground(YDrawer& drawer) override;

  YControlTemplateFont& GetFont() { return font; }
  std::uint32_t GetBarColor() const { return barColor; }
  bool PaintsPlainLook() const { return plainLook; }

 private:
  // The background; returns the image scale that the bar's corner is measured in.
  double PaintImage(YDrawer& drawer, YSize size, std::uint32_t stateAlpha, YImageSet& images);
  void PaintBar(YDrawer& drawer, YSize size, double imageScale);

  YControlTemplateFont font;
  YParameter* parameter;
  YImageSet normalImages;
  YImageSet disabledImages;
  YPoint corner;
  YPoint barCorner;
  YPoint barBorder;
  YPoint barOffset;
  double resize = 1.0;
  std::uint8_t bitmapAlpha = 255;
  std::uint32_t barColor = 0;
  std::int32_t barRounding = 0;
  bool plainLook = false;
};
