/*
 * Draws an array of harmonic values as bars and turns mouse points into bar numbers and values.
 * Painting and hit testing both map the unit square onto the plot with MapOntoPlot, so a click
 * finds the bar drawn under it at any zoom. Paint reads the caller's array afresh on each call;
 * only the label masks are kept between calls.
 */
#include "gui/editors/modulators/YHarmonicBarsDisplay.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "foundation/graphics/ColorWithAlpha.h"
#include "foundation/text/YFormatter.h"
#include "gui/controls/display/YAxisMapping.h"
#include "gui/controls/display/YDisplayElementOwner.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YBitmapLayout.h"
#include "gui/drawing/drawer/YClipScope.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/drawing/drawer/YLayoutImageInRect.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/drawing/fonts/YFontFace.h"

namespace {

constexpr std::int32_t kLabelMargin = 5;
constexpr std::int32_t kNormalFont = 0;

// Each of red, green and blue moved from a towards b by k / 256.
std::uint32_t MixRgb(std::uint32_t a, std::uint32_t b, std::uint32_t k) {
  // The alpha comes from a alone.
  std::uint32_t mixed = a & 0xFF000000u;
  for (std::int32_t shift = 0; shift < 24; shift += 8) {
    const auto from = static_cast<std::int32_t>((a >> shift) & 0xFFu);
    const auto to = static_cast<std::int32_t>((b >> shift) & 0xFFu);
    // Signed arithmetic, since to may be below from. From 0 to 255 with k = 128 gives 255 * 128 /
    // 256 = 127.
    mixed |= static_cast<std::uint32_t>(from + (to - from) * static_cast<std::int32_t>(k) / 256) << shift;
  }
  return mixed;
}

// What a text rendered in the font looks like: the family and style asked for, the size its face
// renders at.
YFontRequest RenderingOf(const YFont& font) {
  // A font without a face gives size 0.
  const YFontFace* face = font.GetFace();
  return {font.Family, font.Bold, font.Italic, font.AllowOtherStyle, face != nullptr ? face->Height : 0.0,
          face != nullptr ? face->Width : 0.0};
}

bool RendersAlike(const YFontRequest& a, const YFontRequest& b) {
  // AllowOtherStyle is left out of the comparison, so a change of it alone does not render a label
  // again.
  return a.Family == b.Family && a.Bold == b.Bold && a.Italic == b.Italic && a.Height == b.Height &&
         a.Width == b.Width;
}

}  // namespace

std::int32_t YHarmonicBarsDisplay::GetBarCount() const {
  if (Values == nullptr || Count == nullptr) return 0;
  return std::clamp(*Count, 0, kMaxBars);
}

YString YHarmonicBarsDisplay::GetOctaveLabel(std::int32_t bar) {
  // The harmonic is the bar's index plus one. Bar 3 is harmonic 4, a single bit with two zeros
  // below it, so its label is "+2 oct"; bar 2 is harmonic 3 and gets none.
  const auto harmonic = static_cast<std::uint32_t>(bar) + 1;
  if (bar < 0 || !std::has_single_bit(harmonic)) return {};
  if (harmonic == 1) return YString::Literal("Fundamental");
  return StartFormat("{0+} oct").ArgInt(std::countr_zero(harmonic)).GetResult();
}

std::uint32_t YHarmonicBarsDisplay::GetLabelColor(std::uint32_t barColor) {
  const std::uint32_t r = (barColor >> 16) & 0xFFu, g = (barColor >> 8) & 0xFFu, b = barColor & 0xFFu;
  // Weighted brightness in 16-bit fixed point. Pure green gives 38469 * 255 >> 16 = 149 and a
  // black label, pure red 76 and a white one.
  const std::uint32_t luminance = (19595 * r + 38469 * g + 7471 * b) >> 16;
  return (barColor & 0xFF000000u) | (luminance >= 128 ? 0x000000u : 0xFFFFFFu);
}

std::int32_t YHarmonicBarsDisplay::BarAt(YDisplayElementOwner& owner, YPoint point) const {
  const std::int32_t n = GetBarCount();
  if (n < 1) return -1;
  YRect plot;
  YAxisMapping x, y;
  MapOntoPlot(owner, 0.0, 1.0, 0.0, 1.0, plot, x, y);
  const double p = x.FromScreen(point.x);
  if (!std::isfinite(p)) return -1;
  // With 8 bars a point at 0.3 gives 2.4, so bar 2. The range is checked before the cast, and a
  // point exactly at 1.0 lies past the last bar and gives -1.
  const double i = std::floor(n * p);
  return i >= 0.0 && i < n ? static_cast<std::int32_t>(i) : -1;
}

double YHarmonicBarsDisplay::ValueAtPoint(YDisplayElementOwner& owner, YPoint point) const {
  YRect plot;
  YAxisMapping x, y;
  MapOntoPlot(owner, 0.0, 1.0, 0.0, 1.0, plot, x, y);
  const double h = y.FromScreen(point.y);
  // MinValue may lie above MaxValue, while std::clamp needs its limits in order. A height that is
  // no number is returned as it is.
  const double low = std::min(MinValue, MaxValue), high = std::max(MinValue, MaxValue);
  return std::isfinite(h) ? std::clamp(MinValue + h * (MaxValue - MinValue), low, high) : h;
}

void YHarmonicBarsDisplay::SetBar(YDisplayElementOwner& owner, std::int32_t bar, double value) {
  // Needs a bar within 0 to GetBarCount() - 1; the index is not checked here.
  Values[bar] = static_cast<float>(value);
  TellChange(owner, bar);
}

YTextMask* YHarmonicBarsDisplay::GetLabelMask(YDrawer& drawer, std::int32_t bar, const YString& text) {
  const YFont* font = drawer.GetStyleFont(kNormalFont);
  if (font == nullptr) return nullptr;
  YTextMask* mask = labels.Find(bar);
  const YFontRequest rendering = RenderingOf(*font);
  if (mask != nullptr && mask->Text == text && RendersAlike(mask->Font, rendering)) return mask;
  if (mask == nullptr) {
    // Held by the unique_ptr until the table has the pointer, so an Insert that throws does not
    // leak it.
    auto owned = std::make_unique<YTextMask>();
    labels.Insert(bar, owned.get());
    mask = owned.release();
  }
  // Rendered upright: the text reads upwards.
  const_cast<YFont*>(font)->RenderTextToMask(text, *mask, true);
  // Recorded only after rendering succeeded; after an exception the old key stays and the next
  // paint tries again.
  mask->Text = text;
  mask->Font = rendering;
  ++labelRenders;
  return mask;
}

void YHarmonicBarsDisplay::Paint(YDisplayElementOwner& owner, YDrawer& drawer) {
  const std::int32_t n = GetBarCount();
  if (n <= 0) return;
  YRect plot;
  YAxisMapping x, y;
  MapOntoPlot(owner, 0.0, 1.0, 0.0, 1.0, plot, x, y);
  // Pixels per bar at the current zoom. The negated test below also stops at a width that is no
  // number.
  const double w = x.scale / n;
  // Bars narrower than a pixel: none at all.
  if (!(w >= 1.0)) return;
  YClipScope clip(drawer, plot);
  if (clip.IsEmpty() || plot.IsEmpty()) return;

  const std::uint32_t style1 = drawer.GetStyleColor(BarColour);
  // Adding 1 to the alpha makes 255 count as a full 256: an opaque style colour gets 256 * 220 >>
  // 8 = 220.
  const std::uint32_t c1 = ColorWithAlpha(style1, (((style1 >> 24) + 1) * BarAlpha) >> 8);
  const std::uint32_t c4 = drawer.GetStyleColor(HighlightColour);
  const std::uint32_t a4 = c4 >> 24;
  // An opaque highlight gives k = 70, so the bar moves 70 / 256 towards it. At an alpha of 2 or
  // less k would be 0, which is c1 itself.
  const std::uint32_t octave = a4 > 2 ? MixRgb(c1, c4, (a4 * 70 + 70) >> 8) : c1;
  const std::uint32_t band = ColorWithAlpha(c4, ((a4 * 100 + 100) >> 8) & 0x7Fu);
  const std::int32_t margin = drawer.ScaleX(kLabelMargin);
  // The view's offset in pixels.
  const double o = -x.offset * x.scale;
  // Bars start at the default value and grow up or down from it.
  const std::int32_t base = std::clamp(y.ToPixel(ToNormalised(DefaultValue)), plot.top, plot.bottom);
  for (std::int32_t i = 0; i < n; ++i) {
    std::int32_t x0 = plot.left + static_cast<std::int32_t>(i * w - o);
    // Ends one pixel before the next bar's x0, which comes from the same expression, so columns
    // neither overlap nor leave holes. With w = 10.5 and no offset, bar 0 covers pixels 0 to 9 and
    // bar 1 covers 10 to 20.
    std::int32_t x1 = plot.left - 1 + static_cast<std::int32_t>((i + 1) * w - o);
    if (x1 < plot.left || x0 > plot.right) continue;
    // A value that is no number is drawn at the default level.
    const double v = std::isfinite(Values[i]) ? Values[i] : DefaultValue;
    const std::int32_t level = std::clamp(y.ToPixel(ToNormalised(v)), plot.top, plot.bottom);
    const YString label = GetOctaveLabel(i);
    const bool isOctave = !label.IsEmpty();
    if (isOctave) drawer.FillRectangle({x0, plot.top, x1, plot.bottom}, band, kPaintAlphaBlend);
    // The label is laid out in the whole column, so its edges are kept before the bar is narrowed.
    const std::int32_t columnLeft = x0, columnRight = x1;
    // Neighbouring bars keep a gap.
    if (x1 - x0 + 1 >= 3) {
      ++x0;
      --x1;
    }
    const std::uint32_t color = isOctave ? octave : c1;
    drawer.FillRectangle({x0, std::min(base, level), x1, std::max(base, level)}, color, kPaintAlphaBlend);
    if (!isOctave) continue;
    YTextMask* mask = GetLabelMask(drawer, i, label);
    if (mask == nullptr || mask->GetWidth() <= 0) continue;
    YLayoutImageInRect(drawer, {columnLeft, plot.top + margin, columnRight + 1, plot.bottom - margin + 1}, *mask,
                       {0, 0, mask->GetWidth(), mask->GetHeight()}, kFitBottom, GetLabelColor(color),
                       kPaintAlphaBlend, YSize{-1, -1});
  }
}
