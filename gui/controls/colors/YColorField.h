#pragma once

#include <cstdint>

#include "gui/controls/base/YControl.h"
#include "gui/drawing/images/YBitmap.h"

// The picking surface of the colour editor: a colour as hue, saturation and value bytes, two of
// them across a 256 x 256 square and the third on a 24 x 256 strip to its right (the mode says
// which). The left button pressed or dragged in the square sets its two components, in the strip
// the strip's one; larger values lie higher up. Both pictures are bitmaps rendered again when a
// component they show changes. GUI thread only.
class YColorField : public YControl {
 public:
  // The component on the strip.
  enum Mode : std::int32_t { kHueStrip = 0, kSaturationStrip = 1, kValueStrip = 2 };
  static constexpr std::int32_t kSquareSize = 256;
  static constexpr std::int32_t kStripLeft = 256 + 16;
  static constexpr std::int32_t kStripWidth = 24;
  // Points right of this belong to the strip; the gap before it counts as the square's edge.
  static constexpr std::int32_t kSquareSideEnd = 263;

  YColorField(YControl* parent, const YString& name);

  std::uint8_t GetHue() const { return hue; }
  std::uint8_t GetSaturation() const { return saturation; }
  std::uint8_t GetValue() const { return value; }
  std::int32_t GetMode() const { return mode; }
  // The owner sets the components and the mode, then renders both pictures and invalidates.
  void SetComponents(std::uint8_t h, std::uint8_t s, std::uint8_t v) {
    hue = h;
    saturation = s;
    value = v;
  }
  void SetHue(std::uint8_t h) { hue = h; }
  void SetSaturation(std::uint8_t s) { saturation = s; }
  void SetValue(std::uint8_t v) { value = v; }
  // Modes outside 0..2 show hue on the strip.
  void SetMode(std::int32_t newMode) { mode = newMode >= kHueStrip && newMode <= kValueStrip ? newMode : kHueStrip; }

  // Fill the pictures from the components and mode and mark them changed for the drawer; the strip
  // fills the rows inside its clip rectangle.
  void RenderStrip();
  void RenderSquare();
  const YBitmap& GetSquareBitmap() const { return square; }
  const YBitmap& GetStripBitmap() const { return strip; }

  // The point of the two square components in the square, and the strip's component.
  YPoint GetSquareMarker() const;
  std::uint8_t GetStripComponent() const;

  void GetContentSize(std::int32_t& width, std::int32_t& height) override;
  void Paint(YDrawer& drawer) override;
  std::int32_t OnEvent(YInputEvent* event) override;

 private:
  void SetStripComponent(std::uint8_t component);

  std::uint8_t hue = 0;
  std::uint8_t saturation = 128;
  std::uint8_t value = 128;
  std::int32_t mode = kHueStrip;
  YBitmap square;
  YBitmap strip;
};
