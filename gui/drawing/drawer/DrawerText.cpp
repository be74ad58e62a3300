// Text: the drawers' shared entry with its shadow, and the bitmap drawer's glyph kernels, which
// paint every glyph's coverage through the AlphaMask kernel of the same paint mode.
#include "foundation/math/WrappingArithmetic.h"
#include "foundation/system/Guard.h"
#include "gui/drawing/drawer/BitmapBlits.h"
#include "gui/drawing/drawer/YDrawerToYBitmap.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/drawing/fonts/YFontFace.h"
#include "gui/drawing/fonts/YTextLayout.h"
#include "gui/drawing/fonts/YTextSource.h"

namespace {
YRect Moved(const YRect& rect, std::int32_t x, std::int32_t y) {
  return YRect{WrappingAdd(rect.left, x), WrappingAdd(rect.top, y), WrappingAdd(rect.right, x),
               WrappingAdd(rect.bottom, y)};
}

// The layout's widths and pen positions are 32-bit: a box beyond this reach, far outside any
// bitmap, is not laid out.
constexpr std::int32_t kLayoutReach = 1 << 29;
bool WithinLayoutReach(const YRect& rect) {
  for (const std::int32_t value : {rect.left, rect.top, rect.right, rect.bottom}) {
    if (value < -kLayoutReach || value > kLayoutReach) return false;
  }
  return true;
}
}  // namespace

template <class Blend>
void YBitmap::AlignedTextOutKernel(const YRect& rect, const YString& text, const YFont& font, std::uint8_t flags,
                                   const std::uint32_t& color) {
  if (font.GetFace() == nullptr || !WithinLayoutReach(rect)) return;
  // A copy shares the string's storage; the layout only reads the font.
  const YString characters(text);
  YStringTextSource source(characters, const_cast<YFont*>(&font));
  YTextLayout layout;
  YTextLayout::Begin(layout, rect, &source, flags);
  layout.ForEachGlyph([&](const YGlyphPlacement& glyph) {
    if (glyph.Mask == nullptr) return;
    YRect area{glyph.GlyphX, glyph.GlyphY, Saturated(std::int64_t{glyph.GlyphX} + glyph.Mask->GetWidth() - 1),
               Saturated(std::int64_t{glyph.GlyphY} + glyph.Mask->GetHeight() - 1)};
    AlphaMaskKernel<Blend>(area, *glyph.Mask, YPoint{0, 0}, color);
  });
}

void YDrawer::AlignedTextOut(const YFont* font, const YRect& rect, const YString& text, std::uint8_t textFlags,
                             std::uint32_t color, std::int32_t mode) {
  Guarded("YDrawer::AlignedTextOut", [&] {
    const std::uint32_t alpha = color >> 24;
    if (alpha == 0 || font == nullptr || font->GetFace() == nullptr) return;
    const YRect moved = Moved(rect, origin.x, origin.y);
    if (font->GetFace()->LineHeight > 10) {
      const std::uint32_t shadowAlpha = ((alpha + 1) * textShadowStrength) >> 8;
      if (shadowAlpha != 0) {
        const std::uint32_t shadow = shadowAlpha << 24 | (~color & 0x00FFFFFF);
        // A failing shadow pass leaves the text pass to run.
        Guarded("YDrawer::AlignedTextOut",
                [&] { AlignedTextOut(*font, Moved(moved, 1, 1), text, textFlags, shadow, mode); });
      }
    }
    AlignedTextOut(*font, moved, text, textFlags, color, mode);
  });
}

void YDrawerToYBitmap::AlignedTextOut(const YFont& font, const YRect& rect, const YString& text, std::uint8_t textFlags,
                                      std::uint32_t color, std::int32_t mode) {
  Guarded("YDrawerToYBitmap::AlignedTextOut", [&] {
    if (target == nullptr || font.GetFace() == nullptr) return;
    const std::uint32_t colorCopy = color;
    PaintBlend::VisitPaintMode(mode, [&]<class Blend>() {
      target->AlignedTextOutKernel<Blend>(rect, text, font, textFlags, colorCopy);
    });
  });
}
