// The XY pad's picture: axes, grid, labels, bank points with their weight lines, handle, readout.

#include <algorithm>
#include <cmath>

#include "foundation/text/YFormatter.h"
#include "gui/controls/standard/YXYPad.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/styles/StyleVocabulary.h"
#include "values/XYBankWeights.h"
#include "values/YValue.h"

namespace {

// The colour with its alpha scaled by numerator / denominator as ((alpha + 1) * numerator) / denominator.
std::uint32_t WithAlpha(std::uint32_t color, std::uint32_t numerator, std::uint32_t denominator) {
  // Adding 1 makes an opaque alpha count as 256, so the fractions come out even: 255 scaled by 5 /
  // 32 gives 256 * 5 / 32 = 40. The cap below matters when the fraction is one, since 256 would
  // not fit in the top byte.
  const std::uint32_t alpha = (((color >> 24) + 1) * numerator) / denominator;
  return (color & 0x00FFFFFFu) | (std::min<std::uint32_t>(alpha, 255) << 24);
}

void VerticalLine(YDrawer& drawer, std::int32_t x, std::int32_t top, std::int32_t bottom, std::uint32_t color) {
  // Rectangle edges are inclusive here, as the widths taken as right - left + 1 show, so equal
  // left and right make a line one pixel wide.
  drawer.FillRectangle({x, top, x, bottom}, color, kPaintAlphaBlend);
}

void HorizontalLine(YDrawer& drawer, std::int32_t y, std::int32_t left, std::int32_t right, std::uint32_t color) {
  drawer.FillRectangle({left, y, right, y}, color, kPaintAlphaBlend);
}

// Two strokes from the ends to the tip.
void Arrowhead(YDrawer& drawer, YPoint a, YPoint b, YPoint tip, const YPen& pen) {
  drawer.Line(a, tip, pen);
  drawer.Line(b, tip, pen);
}

}  // namespace

void YXYPad::Paint(YDrawer& drawer) { PaintPad(drawer, drawer.GetStyleColor(style::kColorShape), true, true); }

// Draws five lines each way, a quarter of the pad apart. Each offset is multiplied before it is
// divided, so rounding does not add up. For 0..199 the vertical lines fall at 0, 50, 100, 150 and
// 200, the last one pixel beyond the right edge. The horizontal ones are counted from the bottom,
// at 199, 149, 99, 49 and -1.
void YXYPad::PaintGrid(YDrawer& drawer, std::uint32_t color, const YRect& r) {
  const std::uint32_t grid = WithAlpha(color, 5, 32);
  const std::int32_t across = r.right - r.left;
  const std::int32_t down = r.bottom - r.top;
  for (std::int32_t x : {r.left, r.left + (across + 1) / 4, r.left + (2 * across + 2) / 4, r.left + (3 * across + 3) / 4,
                         r.right + 1})
    VerticalLine(drawer, x, r.top, r.bottom, grid);
  for (std::int32_t y :
       {r.bottom, r.bottom - (down + 1) / 4, r.bottom - (down + 1) / 2, r.bottom - (3 * down + 3) / 4, r.top - 1})
    HorizontalLine(drawer, y, r.left, r.right, grid);
}

// An origin of (0, 0) stands for none, and one coordinate away from zero is enough to set it. The
// axes, their arrowheads and the inside labels all depend on this test.
bool YXYPad::HasOrigin() const { return std::fabs(origin.x) >= 1e-10 || std::fabs(origin.y) >= 1e-10; }

YPoint YXYPad::GetAxesOrigin(const YRect& pad) const {
  if (!HasOrigin()) return {pad.left, pad.bottom};
  const std::int32_t w = pad.right - pad.left + 1;
  const std::int32_t h = pad.bottom - pad.top + 1;
  // The origin is a fraction of the pad's size. On a pad of 0..199 each way, (0.5, 0.25) gives x =
  // 100 and an offset of 50, so y = 149 when Y is inverted and 50 when it is not.
  const auto down = std::int32_t(std::lround(origin.y * h));
  return {pad.left + std::int32_t(std::lround(origin.x * w)), (lookFlags & kInvertY) != 0 ? pad.bottom - down : pad.top + down};
}

void YXYPad::PaintAxes(YDrawer& drawer, std::uint32_t color, const YRect& pad) {
  const std::int32_t k = ScaleLength(2);
  const YPen pen{color, 1, kPaintAlphaBlend};
  // Axes through an origin run both ways from it, so all four ends get an arrowhead. Axes from the
  // corner have one only at the top and one at the right.
  if (HasOrigin()) {
    const auto [ox, oy] = GetAxesOrigin(pad);
    VerticalLine(drawer, ox, pad.top, pad.bottom, color);
    HorizontalLine(drawer, oy, pad.left, pad.right, color);
    Arrowhead(drawer, {ox - k, pad.top + k}, {ox + k, pad.top + k}, {ox, pad.top}, pen);
    Arrowhead(drawer, {ox - k, pad.bottom - k}, {ox + k, pad.bottom - k}, {ox, pad.bottom}, pen);
    Arrowhead(drawer, {pad.right - k, oy - k}, {pad.right - k, oy + k}, {pad.right, oy}, pen);
    Arrowhead(drawer, {pad.left + k, oy - k}, {pad.left + k, oy + k}, {pad.left, oy}, pen);
  } else {
    VerticalLine(drawer, pad.left, pad.top, pad.bottom, color);
    HorizontalLine(drawer, pad.bottom, pad.left, pad.right, color);
    // Half of each of these arrowheads lies k pixels outside the pad, to the left of it and below
    // it, because the axes run along its edges.
    Arrowhead(drawer, {pad.left - k, pad.top + k}, {pad.left + k, pad.top + k}, {pad.left, pad.top}, pen);
    Arrowhead(drawer, {pad.right - k, pad.bottom - k}, {pad.right - k, pad.bottom + k}, {pad.right, pad.bottom}, pen);
  }
}

void YXYPad::PaintLabels(YDrawer& drawer, std::uint32_t color, const YRect& pad, YPoint axesOrigin) {
  const YFont* font = GetPadFont(&drawer);
  if (font == nullptr) return;
  // The mask is rendered once and reused for later paints. Whoever changes yName or the font must
  // empty yLabel, or the old picture stays.
  if (!yName.IsEmpty() && yLabel.IsEmpty()) const_cast<YFont*>(font)->RenderTextToMask(yName, yLabel, true);
  constexpr std::uint8_t kBottomRight = 0x16;
  YRect xRect;
  YRect yRect;
  if ((padFlags & kLabelsOutside) == 0) {
    // Inside labels go into the quarter to the right of the Y axis and above the X axis, two
    // pixels clear of both. Without an origin that is the whole pad less a margin.
    xRect = HasOrigin() ? YRect{axesOrigin.x + 2, pad.top + 2, pad.right - 2, axesOrigin.y - 2}
                      : YRect{pad.left + 2, pad.top + 2, pad.right - 2, pad.bottom - 2};
    yRect = xRect;
  } else {
    const YSize size = GetSize();
    // Outside labels use the strips that GetPadRect leaves free: X below the pad, Y to its left.
    xRect = {pad.left, pad.bottom, size.width - 1, size.height - 1};
    yRect = {0, 0, pad.left, pad.bottom};
  }
  if (!xName.IsEmpty()) drawer.AlignedTextOut(font, xRect, xName, kBottomRight, color, kPaintAlphaBlend);
  if (!yLabel.IsEmpty() && !yRect.IsEmpty()) {
    // The target is never larger than the mask or the strip. The -1 is there because the edges are
    // inclusive: a mask 12 pixels wide at left 0 ends at 11.
    const YRect at{yRect.left, yRect.top, std::min(yRect.right, yRect.left + yLabel.GetWidth() - 1),
                   std::min(yRect.bottom, yRect.top + yLabel.GetHeight() - 1)};
    drawer.AlphaMask(at, yLabel, {0, 0}, color, kPaintAlphaBlend);
  }
}

void YXYPad::PaintReadout(YDrawer& drawer, std::uint32_t color, const YRect& pad, YPoint handle) {
  const YFont* font = GetPadFont(&drawer);
  if (font == nullptr) return;
  YString text;
  if ((padFlags & kReadoutNames) != 0)
    text = YFormatter(YString::Literal("{0} = {1}\n{2} = {3}"))
               .ArgString(xName)
               .ArgString(GetValue()->GetText())
               .ArgString(yName)
               .ArgString(GetMaximum()->GetText())
               .GetResult();
  else
    text = YFormatter(YString::Literal("{0}\n{1}"))
               .ArgString(GetValue()->GetText())
               .ArgString(GetMaximum()->GetText())
               .GetResult();
  // A quarter of this is 1.25 text heights, the least room the text box gets on a small pad. With
  // a text height of 28, g / 4 is 35. On a pad of 0..199 with h4 = 16, the upper box ends at
  // max(99 - 16, 35) = 83. On one of 0..39 it ends at 35 rather than 3, so the text still fits,
  // though it passes the middle.
  const std::int32_t g = 5 * const_cast<YFont*>(font)->GetTextExtent(text).height;
  const std::int32_t u = (pad.top + pad.bottom) / 2;
  const std::int32_t h4 = 4 * ScaleLength(4);
  const std::uint32_t readout = WithAlpha(color, 150, 256);
  constexpr std::uint8_t kCentreBottom = 5;
  constexpr std::uint8_t kCentreTop = 1;
  // Away from the handle: above the middle while it is below, and the other way round.
  if (handle.y >= u)
    drawer.AlignedTextOut(font, {pad.left, pad.top, pad.right, std::max(u - h4, pad.top + g / 4)}, text, kCentreBottom,
                          readout, kPaintAlphaBlend);
  else
    drawer.AlignedTextOut(font, {pad.left, std::min(u + h4, pad.bottom - g / 4), pad.right, pad.bottom}, text,
                          kCentreTop, readout, kPaintAlphaBlend);
}

// Paints from back to front: axes, grid and labels, then circle, bank points and lines, then
// captions, and last the handle and readout, so that neither of these is covered.
YPoint YXYPad::PaintPad(YDrawer& drawer, std::uint32_t padColor, bool useBankColors, bool drawHandle) {
  const std::int32_t count = GetBankCount();
  // Without both values there is no handle to draw, and with fewer than three banks nothing is
  // painted either. The bank count is held to kMaxXYBanks, so the arrays below are large enough.
  if (IsInert() || count < 3) return {0, 0};
  const YRect pad = GetPadRect();
  const std::int32_t w = pad.right - pad.left + 1;
  const std::int32_t h = pad.bottom - pad.top + 1;
  const YPointF at = GetNormalizedHandle();
  const YPointF handleAt = GetHandlePosition();
  const YPoint handle{std::int32_t(handleAt.x), std::int32_t(handleAt.y)};
  double weights[kMaxXYBanks];
  double xs[kMaxXYBanks];
  double ys[kMaxXYBanks];
  ComputeXYBankWeights(count, at.x, at.y, *exponentSource, weights, xs, ys);
  // The nearest bank shows at full strength.
  const double largest = *std::max_element(weights, weights + count);
  // Shares of 0.6, 0.3 and 0.1 become 1, 0.5 and about 0.17, so the strongest line has its
  // colour's full alpha. The test avoids dividing by a sum of nearly nothing, in which case the
  // shares stay as they are.
  if (largest > double(1e-10f))
    for (std::int32_t i = 0; i < count; ++i) weights[i] /= largest;
  const bool circular = (lookFlags & kCircular) != 0;
  // A circular pad has no axes, grid or labels, whatever the flags say.
  if (!circular) {
    if ((lookFlags & kShowsAxes) != 0) PaintAxes(drawer, padColor, pad);
    PaintGrid(drawer, padColor, pad);
    if ((padFlags & kShowsLabels) != 0) PaintLabels(drawer, padColor, pad, GetAxesOrigin(pad));
  }
  if (count != 4)
    drawer.Circle({(pad.left + pad.right) / 2, (pad.top + pad.bottom) / 2}, std::min(w, h) / 2,
                  WithAlpha(padColor, 50, 256), kPaintAlphaBlend);
  const std::int32_t dot = ScaleLength(6);
  for (std::int32_t i = 0; i < count; ++i) {
    std::uint32_t color = useBankColors ? bankColors[std::size_t(i)] : padColor;
    // A bank colour with zero alpha means no colour of its own, and the pad's colour takes its
    // place.
    if ((color >> 24) == 0) color = padColor;
    const YPoint point{std::int32_t(std::lround(pad.left + xs[i] * w)), std::int32_t(std::lround(pad.top + ys[i] * h))};
    // With four banks neither the dots nor the circle are drawn, and the captions below can mark
    // the corners instead.
    if (count != 4) drawer.FillCircle(point, dot, color, kPaintAlphaBlend);
    if (weights[i] < 1e-5) continue;
    // The line's alpha is the colour's own alpha times the scaled share: 255 with a share of 0.5
    // gives 127. A faint colour thus stays faint even for the strongest bank.
    const auto alpha = std::uint32_t(std::min(255.0f, std::max(0.0f, float(color >> 24) * float(weights[i]))));
    if (alpha != 0) drawer.Line(point, handle, YPen{(color & 0x00FFFFFFu) | (alpha << 24), 1, kPaintAlphaBlend});
  }
  if (count == 4 && (padFlags & kCornerCaptions) != 0) {
    for (std::int32_t i = 0; i < 4; ++i) {
      const YSize size = YCaption::GetSize(bankCaptions[std::size_t(i)], drawer);
      // Bit 0 of the index picks the right side and bit 1 the bottom, so banks 0 to 3 go top left,
      // top right, bottom left and bottom right. The + 1 makes a caption end exactly on the pad's
      // inclusive edge.
      const std::int32_t left = (i & 1) != 0 ? pad.right - size.width + 1 : pad.left;
      const std::int32_t top = (i & 2) != 0 ? pad.bottom - size.height + 1 : pad.top;
      YCaption::Paint(bankCaptions[std::size_t(i)], drawer, {left, top, left + size.width - 1, top + size.height - 1},
                      -1, 255);
    }
  }
  if (drawHandle) drawer.FillCircle(handle, ScaleLength(4), padColor, kPaintAlphaBlend);
  if ((padFlags & kShowsReadout) != 0) PaintReadout(drawer, padColor, pad, handle);
  return handle;
}
