#pragma once

#include <cstdint>

#include "foundation/containers/YArray.h"
#include "foundation/graphics/YPoint.h"
#include "gui/binding/skinned/SkinnedPainting.h"
#include "gui/binding/skinned/YControlTemplateFont.h"
#include "gui/binding/skinned/YSkinScale.h"
#include "gui/controls/standard/YValueControl.h"
#include "gui/drawing/files/YImageSet.h"
#include "gui/styles/StyleVocabulary.h"

class YImageRepository;
class YParameter;
class YXMLItem;

// A value control drawn wholly from the images its node names: a frame strip chosen (or blended)
// by the value, an arc revealed from the origin to the value, a turned image, a highlight between
// origin and value, all seen through an optional filler window, and the value text inside. A node
// whose images the skin cannot supply gives a knob painted by the style. GUI thread only.
class YSkinnedKnob : public YValueControl, public YSkinScale {
 public:
  static constexpr std::int32_t kPlainLookKind = style::kLookKnob;

  YSkinnedKnob(YControl* parent, const YString& name, YValue* value, bool ownsValue);

  // Raises "Height not available." or the image-size message (code 0); what was read before stays.
  virtual void ReadTemplate(YXMLItem& node, YImageRepository& images);

  bool PaintBackground(YDrawer& drawer) override;
  void Invalidate() override;
  // A new value repaints the knob only when it shows another picture: a frame strip shows one of
  // its frames (or one blend of two), however finely the value moves between them.
  void Actualise() override;
  // A drag may have drawn units text outside the knob: the whole window is repainted.
  void EndDrag(const YInputEvent* event) override;

  void SetLeader(YControl* control) { leader = control; }
  void SetFollower(YControl* control) { follower = control; }
  void SetTextSource(YParameter* parameter) { textSource = parameter; }
  // The frame follows the held button rather than the value (switches of trigger parameters).
  void SetPressedDriven(bool on);
  void SetSquareFramesAllowed(bool on) { squareFramesAllowed = on; }

  YControlTemplateFont& GetFont() { return font; }
  std::int32_t GetFrameHeight() const { return frameHeight; }
  std::int32_t GetFrameCount() const { return frameCount; }
  double GetBaseAngle() const { return baseAngle; }
  const YArray<std::int32_t, 8>& GetFillerX() const { return fillerX; }
  const YArray<std::int32_t, 8>& GetFillerY() const { return fillerY; }
  // The node named an image the skin does not have: the style paints the control.
  bool PaintsPlainLook() const { return plainLook; }
  // Whether it shows its value text, and the text: the text source's, else the value's own.
  bool ShowsUnits() const { return unitsInside; }
  bool ShowsUnitsOnlyWhileDragged() const { return unitsInside && unitsOnlyWhenDragging; }
  YString GetUnitsText() const;

 protected:
  // The largest entry of the first non-empty set of normal, rotated, arc and highlight images.
  const YImageSet* GetReferenceImages() const;
  // The value's fraction and origin, both 0..1.
  double GetFraction() const;
  double GetOrigin() const;
  // Plain-look controls of derived kinds answer their own look kind.
  virtual std::int32_t GetPlainLookKind() const { return kPlainLookKind; }
  // The look kind of the style's stand-in, and 32 x 32 unless "size" says otherwise.
  void UsePlainLook(YXMLItem& node);
  bool IsDraggedWithLeader() const;

  YControlTemplateFont font;
  YControl* leader = nullptr;
  YControl* follower = nullptr;
  YParameter* textSource = nullptr;
  YImageSet normalImages, disabledImages;
  YImageSet arcImages, disabledArcImages;
  YImageSet rotatedImages, disabledRotatedImages;
  YImageSet highlightImages, disabledHighlightImages;
  std::uint8_t bitmapAlpha = 255;
  double baseAngle = 0.0;
  std::int32_t frameHeight = 0;
  std::int32_t frameCount = 2;
  bool squareFramesAllowed = true;
  bool countFromSquareFrames = false;
  bool blend = false;
  bool fillerInverted = false;
  bool alwaysShowArc = false;
  YArray<std::int32_t, 8> fillerX;
  YArray<std::int32_t, 8> fillerY;
  YPoint corner;
  bool pressedDriven = false;
  bool unitsInside = false;
  bool unitsOnlyWhenDragging = false;
  std::uint8_t unitsDepth = 255;
  std::uint32_t unitsColor = 0xFFFFFFFF;
  std::uint32_t unitsBackgroundColor = 0xFFFFFFFF;
  YPoint unitsBorder;
  bool plainLook = false;

 private:
  // PictureKey of what was last painted; -1 before the first paint.
  std::int64_t paintedKey = -1;
  // The frame a fraction shows and, when frames blend, how much of the next one (0..255).
  struct FramePick {
    std::int32_t index;
    std::uint32_t mix;
  };
  FramePick PickFrame(std::int32_t count, double fraction) const;
  // The picture of a knob drawn from its frames alone, as a number; -1 for any other knob.
  std::int64_t PictureKey() const;
  skinned::ImageChoice Choose(YImageSet& normal, YImageSet& disabled) const;
  std::uint32_t ImageAlpha(std::uint32_t stateAlpha) const { return skinned::CombineAlpha(bitmapAlpha, stateAlpha); }
  // False when the window leaves nothing to paint; else the clip is set and previous holds the old one.
  bool ApplyFillerWindow(YDrawer& drawer, YSize size, double fraction, YRect& previous) const;
  void PaintFrames(YDrawer& drawer, const YRect& rect, double fraction);
  void PaintArc(YDrawer& drawer, const YRect& rect, double fraction, double origin);
  void PaintRotated(YDrawer& drawer, const YRect& rect, double fraction);
  void PaintHighlight(YDrawer& drawer, const YRect& rect, double fraction, double origin);
  void PaintUnits(YDrawer& drawer, YSize size);
  // Reads name (and, when it is present, disabledName) and notes a name the skin lacks.
  void LoadImages(YXMLItem& node, const char* name, const char* disabledName, YImageSet& set, YImageSet& disabled,
                  YImageRepository& images, const YImageAdjustment& adjustment, bool& missing);
  void ReadFillers(YXMLItem& node, bool hasImages, std::int32_t referenceHeight);
};
