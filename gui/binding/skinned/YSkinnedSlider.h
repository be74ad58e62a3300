#pragma once

#include <cstdint>

#include "foundation/graphics/YPoint.h"
#include "gui/binding/skinned/YSkinScale.h"
#include "gui/controls/standard/YValueControl.h"
#include "gui/drawing/drawer/YDrawerTypes.h"
#include "gui/drawing/files/YImageSet.h"

class YImageRepository;
class YParameter;
class YXMLItem;

// A handle image that moves with the value along a straight track, or along a path of two
// segments through three points, over an optional background colour, a sliced background image,
// and a value colour and highlight image between the value's origin and the value, with a shadow
// under the handle. Input is the value control's, with a halved coarse drag, but for a left drag
// along a straight track: the handle follows the pointer, which is not held in place. A node
// whose handle image the skin lacks gives a slider painted by the style. GUI thread only.
class YSkinnedSlider : public YValueControl, public YSkinScale {
 public:
  enum Layer : std::int32_t { kHandle, kShadow, kBackground, kHighlight, kLayerCount };

  YSkinnedSlider(YControl* parent, const YString& name, YParameter* parameter);

  // Raises "Slider requires size if there are no images." (code 0) or the required-attribute
  // error of "height"; what was read before stays.
  virtual void ReadTemplate(YXMLItem& node, YImageRepository& images);
  // In control coordinates.
  YRectF GetHandleRect() const;

  // The pixels the handle travels from one end of its track to the other; 0 where it does not
  // run straight (a path, the style's look), below 0 for a handle longer than the track.
  double GetTravel() const;

  bool PaintBackground(YDrawer& drawer) override;
  std::int32_t OnEvent(YInputEvent* event) override;
  std::int32_t GetCursorShape(YPoint point) override;
  void EndDrag(const YInputEvent* event) override;

  bool IsVertical() const { return vertical; }
  bool IsPathMode() const { return pathMode; }
  bool PaintsPlainLook() const { return plainLook; }
  std::int32_t GetBorder() const { return border; }
  const YImageSet& GetImages(Layer layer, bool disabledSet) const { return images[layer][disabledSet ? 1 : 0]; }

 private:
  // A plain left drag the handle follows: where it started, with the value then, and where the
  // pointer was last.
  struct FollowedDrag {
    bool on = false;
    YPoint from;
    YPoint at;
    double startValue = 0.0;
  };

  // The stepped value, 0 without a value.
  double GetHandleFraction() const;
  // The handle's extent along the track.
  double GetHandleLength() const;
  // A drag that the handle follows: from the value and pointer position here.
  void Follow(YPoint from);
  void FollowTo(YPoint point);
  void ReadImages(YXMLItem& node, YImageRepository& repository, const YImageAdjustment& handle,
                  const YImageAdjustment& background, bool& handleMissing);
  // The background; returns the corner factor that the highlight's start is measured in.
  double PaintTrackImage(YDrawer& drawer, const YRect& track, std::int32_t width);
  void PaintHighlightImage(YDrawer& drawer, const YRect& track, const YRect& range, std::int32_t width);
  void PaintHandle(YDrawer& drawer);

  YImageSet images[kLayerCount][2];
  std::uint8_t disabledAlpha = 30;
  bool pathMode = false;
  bool vertical = true;
  bool subPixel = true;
  YPointF positions[3];
  YPointF handleHalfSize{0.0, 0.0};
  std::uint32_t valueColor = 0;
  std::uint32_t backgroundColor = 0;
  YPoint backgroundSmaller;
  YPoint backgroundShift;
  std::int32_t border = 0;
  YPoint backgroundCorner;
  std::int32_t start = 0;
  std::uint8_t shadowAlpha = 128;
  std::uint8_t highlightAlpha = 255;
  std::uint8_t bitmapAlpha = 255;
  std::uint8_t backgroundBitmapAlpha = 255;
  bool plainLook = false;
  FollowedDrag followed;
};
