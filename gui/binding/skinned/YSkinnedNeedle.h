#pragma once

#include <cstdint>

#include "foundation/graphics/YPoint.h"
#include "gui/binding/skinned/YSkinScale.h"
#include "gui/controls/base/YControl.h"

class YImageRepository;
class YValue;
class YXMLItem;

// A line of constant length from a centre that swings with the value from the direction of a
// minimum point to that of a maximum point. Takes no input. GUI thread only.
class YSkinnedNeedle : public YControl, public YSkinScale {
 public:
  YSkinnedNeedle(YControl* parent, const YString& name, YValue* value);

  // The control's position must be set first: the points are stored relative to it. Raises the
  // required-attribute error of "size", "center", "min" or "max".
  virtual void ReadTemplate(YXMLItem& node, YImageRepository& images);
  bool PaintBackground(YDrawer& drawer) override;

  // Where the needle ends, in control coordinates.
  YPointF GetEndPoint() const;
  YPointF GetCentre() const { return {centre.x * scaleX, centre.y * scaleY}; }

 private:
  YValue* value;
  YPoint centre;
  YPoint minimum;
  YPoint maximum;
  std::uint32_t color = 0xFF000000;
  std::int32_t lineWidth = 1;
  std::uint8_t disabledAlpha = 30;
};
