/*
 * Renders hue, saturation and value into two bitmaps, paints them with their markers and turns
 * left-button input into new components. The mode decides which component the strip holds and
 * which two span the square; rendering, marker placement and input each spell out that split, so a
 * change to one has to be made in all. Input stores the components, renders the one bitmap that
 * can look different, invalidates and then posts Changed. Paint copies the finished bitmaps and
 * computes no colours of the field itself.
 */
#include "gui/controls/colors/YColorField.h"

#include <algorithm>

#include "foundation/graphics/YColor.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/StyleVocabulary.h"

namespace {

std::uint32_t HSV(std::uint8_t h, std::uint8_t s, std::uint8_t v) {
  YColor color{0, 0, 0, 255};
  HSVToRGB(color, h, s, v);
  return color.ToARGB();
}

std::uint8_t ClampByte(std::int32_t v) { return std::uint8_t(std::clamp(v, 0, 255)); }

}  // namespace

// Both pictures are rendered from the default components, so a paint that comes before the owner
// sets a colour has valid pixels to copy.
YColorField::YColorField(YControl* parent, const YString& name)
    : YControl(parent, name), square(YSize{kSquareSize, kSquareSize}), strip(YSize{kStripWidth, kSquareSize}) {
  SetControlType(style::kLookNoBackground);
  SetFlag(flags::kTabStop, false);
  RenderStrip();
  RenderSquare();
}

// The clip rectangle is cut down to the bitmap's own bounds because the fill below writes straight
// into pixel memory, where a row or column outside would land in foreign storage.
void YColorField::RenderStrip() {
  const YRect clip = strip.GetClipRect();
  const std::int32_t top = std::max(clip.top, 0);
  const std::int32_t bottom = std::min(clip.bottom, kSquareSize - 1);
  const std::int32_t left = std::max(clip.left, 0);
  const std::int32_t right = std::min(clip.right, kStripWidth - 1);
  if (left > right) return;
  YBitmapWriter writer(strip);
  for (std::int32_t y = top; y <= bottom; ++y) {
    // Row 0 stands for 255 and row 255 for 0. The clamped rows keep y within 0..255, so the cast
    // loses nothing.
    const auto j = std::uint8_t(255 - y);
    const std::uint32_t color = mode == kHueStrip          ? HSV(j, 255, 255)
                                : mode == kSaturationStrip ? HSV(hue, j, value)
                                                           : HSV(hue, saturation, j);
    std::fill_n(writer.Pixels() + std::int64_t{y} * strip.GetWidth() + left, right - left + 1, color);
  }
}

// Unlike the strip, this ignores the clip rectangle and converts all 65536 pixels on each call.
void YColorField::RenderSquare() {
  YBitmapWriter writer(square);
  std::uint32_t* row = writer.Pixels();
  for (std::int32_t y = 0; y < kSquareSize; ++y, row += square.GetWidth()) {
    const auto j = std::uint8_t(255 - y);
    for (std::int32_t x = 0; x < kSquareSize; ++x) {
      const auto i = std::uint8_t(x);
      const std::uint32_t color = mode == kHueStrip          ? HSV(hue, i, j)
                                  : mode == kSaturationStrip ? HSV(i, saturation, j)
                                                             : HSV(i, j, value);
      row[x] = color;
    }
  }
}

// The inverse of the mapping in RenderSquare: a component is its own column, or 255 minus itself
// as a row, so a value of 200 lies on row 55. Byte components keep the point inside the bitmap,
// which Paint relies on when it reads the pixel there.
YPoint YColorField::GetSquareMarker() const {
  switch (mode) {
    case kSaturationStrip: return {hue, 255 - value};
    case kValueStrip: return {hue, 255 - saturation};
    default: return {saturation, 255 - value};
  }
}

std::uint8_t YColorField::GetStripComponent() const {
  return mode == kSaturationStrip ? saturation : mode == kValueStrip ? value : hue;
}

void YColorField::SetStripComponent(std::uint8_t component) {
  if (mode == kSaturationStrip) {
    saturation = component;
  } else if (mode == kValueStrip) {
    value = component;
  } else {
    hue = component;
  }
}

void YColorField::GetContentSize(std::int32_t& width, std::int32_t& height) {
  // The strip ends at column 295 and its right tick at 304, so this width leaves both inside.
  width = 312;
  height = 256;
}

void YColorField::Paint(YDrawer& drawer) {
  drawer.BitBlt(YRect{0, 0, kSquareSize - 1, kSquareSize - 1}, square, YPoint{0, 0}, 255, kPaintCopy);

  // White on dark parts of the square, black on light ones.
  const YPoint marker = GetSquareMarker();
  const YColor pixel = YColor::FromARGB(square.GetPixel(marker.x, marker.y));
  // The weights add up to 65535, so the sum stays below 2^24 and half of that is the threshold. A
  // grey of 128 gives 8388480, just under 8388608, and gets a white marker; 129 gets a black one.
  const std::uint32_t luma = pixel.r * 19595u + pixel.g * 38469u + pixel.b * 7471u;
  const std::uint32_t grey = luma >= (1u << 23) ? 0u : 255u;
  drawer.Circle(marker, 4, std::uint32_t(pixel.a) << 24 | grey << 16 | grey << 8 | grey, kPaintAlphaBlend);

  drawer.BitBlt(YRect{kStripLeft, 0, kStripLeft + kStripWidth - 1, kSquareSize - 1}, strip, YPoint{0, 0}, 255,
                kPaintCopy);
  const std::int32_t y = 255 - GetStripComponent();
  const YPen pen{drawer.GetStyleColor(style::kColorShape), 1, kPaintAlphaBlend};
  // The two ticks flank the strip, which covers columns 272 to 295, and so never hide its colours.
  drawer.Line(YPoint{264, y}, YPoint{271, y}, pen);
  drawer.Line(YPoint{296, y}, YPoint{304, y}, pen);
}

std::int32_t YColorField::OnEvent(YInputEvent* event) {
  if (event->type != YInputEvent::kLeftDown && event->type != YInputEvent::kMouseMove) return YControl::OnEvent(event);
  // Moves without the button held are consumed without changing anything.
  if (!HasFlag(flags::kLeftHeld)) return 1;
  const YPoint origin = GetWindowPosition();
  const std::int32_t dx = event->x - origin.x;
  const std::int32_t dy = event->y - origin.y;
  // The side is chosen anew for each event, so a drag that starts in the square and passes column
  // 263 goes on to edit the strip's component. Clamping lets drags outside the control reach the
  // ends: dy of -20 becomes 0 and gives 255.
  if (dx > kSquareSideEnd) {
    SetStripComponent(std::uint8_t(255 - ClampByte(dy)));
    // The strip's own colours do not depend on the component it selects, so only the square is
    // rendered.
    RenderSquare();
  } else {
    const std::uint8_t x = ClampByte(dx);
    const auto y = std::uint8_t(255 - ClampByte(dy));
    if (mode == kSaturationStrip) {
      hue = x;
      value = y;
    } else if (mode == kValueStrip) {
      hue = x;
      saturation = y;
    } else {
      saturation = x;
      value = y;
    }
    // The square spans all values of its two components and stays as it is; the strip depends on
    // them in the saturation and value modes.
    RenderStrip();
  }
  Invalidate();
  Post(Events().Changed);
  return 1;
}
