#pragma once

#include <cstdint>

#include "foundation/graphics/YPoint.h"
#include "foundation/graphics/YSize.h"
#include "foundation/text/YString.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/drawing/fonts/YTextLayout.h"

class YDrawer;
class YXMLItem;

// The font and text look of a skinned control, read from its node and from the node's named
// template ("fonttemplate" n names the sibling "font" + n). The font is made lazily for the
// control's scale pair. GUI thread only.
class YControlTemplateFont {
 public:
  // The layouts "fontlayout" names ("Left", "Center", "Right"), all centred vertically.
  static constexpr std::uint8_t kLeft = kLayoutVerticalCentre;
  static constexpr std::uint8_t kCentred = kLayoutVerticalCentre | kLayoutCentre;
  static constexpr std::uint8_t kRight = kLayoutVerticalCentre | kLayoutRight;
  static constexpr double kDefaultHeight = 20.0;

  YControlTemplateFont();
  YControlTemplateFont(const YControlTemplateFont&) = delete;
  YControlTemplateFont& operator=(const YControlTemplateFont&) = delete;

  // Rewrites every field from the node, else its template node, else the default; returns the
  // disabled alpha.
  std::int32_t ReadDefinition(YXMLItem& node);
  // Reassigns the face only when there is none or the scale moved; the spacings every time.
  void PrepareFont(double scaleX, double scaleY);
  YString TransformText(const YString& text) const;
  // A text as skinned controls draw it: into the control's rectangle shifted by "fontshift", with
  // the given layout flags, dimmed by the disabled alpha when not enabled; transformed unless told
  // otherwise.
  void PaintValueText(YDrawer& drawer, const YString& text, std::uint8_t layoutFlags, YSize size, double scaleX,
                      double scaleY, bool enabled, bool transform = true);
  // The layout a parameter's value is drawn with: broken only where the text breaks its lines.
  // A value a little wider than its box (small fonts are hinted wider than their scale) would
  // otherwise break before its unit onto a line the box cuts off.
  std::uint8_t ValueLayout() const { return layout | kLayoutSingleLine; }

  bool spaceIsNewLine = false;
  bool upperCase = false;
  bool removeUnits = false;
  bool removeDecimals = false;
  YString spaceCharacters;
  YString family;
  double height = kDefaultHeight;
  double width = 0.0;
  std::uint8_t bold = 0;
  std::uint8_t italic = 0;
  double letterSpacing = 0.0;
  std::int32_t verticalShift = 0;
  std::int32_t verticalSpace = 0;
  // 0xAARRGGBB.
  std::uint32_t color = 0xFF000000;
  std::uint8_t layout = kCentred;
  YPoint shift;
  std::uint8_t disabledAlpha = 30;
  double preparedScaleX = 0.0;
  double preparedScaleY = 0.0;
  YFont font;

 private:
  void AssignFont();
};
