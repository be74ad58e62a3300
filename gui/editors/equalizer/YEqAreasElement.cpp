/*
 * Draws each visible area as a filled, outlined and named bar, clipped to the plot. Under
 * ItemsLock a paint first derives every Row from FirstRow, then inverts and stretches the rows if
 * asked, and only then draws. Row is thus scratch state of the paint, while FirstRow and RowCount
 * stay untouched.
 */
#include "gui/editors/equalizer/YEqAreasElement.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "foundation/threads/YLocker.h"
#include "gui/controls/display/YDisplayElementOwner.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YClipScope.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/styles/StyleVocabulary.h"

namespace {

std::uint32_t WithClampedAlpha(std::uint32_t color, std::uint32_t alpha) {
  return (std::min(alpha, 255u) << 24) | (color & 0x00FFFFFF);
}

std::uint32_t ToByte(double fraction) { return static_cast<std::uint32_t>(std::clamp(fraction, 0.0, 1.0) * 255.0); }

}  // namespace

void YEqAreasElement::Paint(YDisplayElementOwner& owner, YDrawer& drawer) {
  YLocker locker(&ItemsLock);
  if (Items.empty()) return;
  const YRect plot = owner.GetPlotRect();
  YClipScope clip(drawer, plot);
  if (clip.IsEmpty() || plot.IsEmpty()) return;
  const YFont* font = drawer.GetStyleFont(3);
  const std::uint32_t textColor = drawer.GetStyleColor(style::kColorShape);
  double h = drawer.ScaleY(RowHeight);
  const double gap = drawer.ScaleY(0);
  // Starting afresh keeps the inversion and shift below from adding up over repaints.
  for (auto& item : Items) item->Row = item->FirstRow;
  if (InvertRows || MaximizeRows) {
    std::int32_t lowest = INT_MAX, end = INT_MIN;
    for (auto& item : Items) {
      if (!item->IsVisible()) continue;
      lowest = std::min(lowest, item->FirstRow);
      end = std::max(end, item->FirstRow + item->RowCount);
    }
    if (lowest == INT_MAX) return;
    if (InvertRows) {
      // Mirrors within the used rows: with areas at row 1 (one row) and row 3 (two rows), lowest
      // is 1 and end 5, so they move to 4 and 1.
      for (auto& item : Items) item->Row = lowest + end - item->RowCount - item->FirstRow;
    }
    if (MaximizeRows && end > lowest) {
      for (auto& item : Items) item->Row -= lowest;
      // The used rows share the plot: 100 pixels over 4 rows without a gap give 25 each. The test
      // for end above lowest keeps the divisor from being 0.
      h = ((plot.bottom - plot.top + 1) - (end - lowest - 1) * gap) / (end - lowest);
    }
  }
  const double base = FromTop ? plot.top : plot.bottom + 1;
  // Offsets are subtracted from base, so a negative step runs downwards. With bottom 99, height 20
  // and no gap, row 0 covers 80 to 99.
  const double step = FromTop ? gap - h : gap + h;
  const std::uint32_t fa = ToByte(Alpha), ta = ToByte(BorderAlpha);
  double viewStart = 0.0, viewEnd = 1.0;
  owner.GetHorizontalView(viewStart, viewEnd);
  const double span = viewEnd - viewStart;
  // Written as a negation so that a NaN span ends the paint as a zero one does.
  if (!(std::fabs(span) > 0.0)) return;
  const double width = plot.right - plot.left;
  for (auto& item : Items) {
    if (!item->IsVisible()) continue;
    // Start and End are fractions of the full axis: in a view from 0.25 to 0.75, 0.5 lands
    // mid-plot.
    const double p1 = plot.left + (item->Start - viewStart) * width / span;
    const double p2 = plot.left + (item->End - viewStart) * width / span;
    if (!std::isfinite(p1) || !std::isfinite(p2)) continue;
    const double ya = std::round((item->Row + item->RowCount) * step), yb = std::round(item->Row * step);
    const YRect bar{static_cast<std::int32_t>(std::lround(std::min(p1, p2))),
                    static_cast<std::int32_t>(base - std::max(ya, yb)),
                    static_cast<std::int32_t>(std::lround(std::max(p1, p2))),
                    static_cast<std::int32_t>(base - std::min(ya, yb)) - 1};
    const std::uint32_t itemAlpha = item->Color >> 24;
    // Adding 1 lets an opaque colour keep the layer's alpha exactly: 256 * 127 / 256 is 127.
    drawer.FillRectangle(bar, WithClampedAlpha(item->Color, (itemAlpha + 1) * fa / 256), kPaintAlphaBlend);
    std::uint32_t outline;
    // True when the fill's alpha reaches 128; the outline and name then contrast with the fill
    // instead of taking the style's colour. Pure red has brightness 76 and gets white.
    if ((itemAlpha + 1) * fa >= 32768) {
      const std::uint32_t r = (item->Color >> 16) & 0xFF, g = (item->Color >> 8) & 0xFF, b = item->Color & 0xFF;
      const bool dark = ((19595 * r + 38469 * g + 7471 * b) >> 16) < 128;
      outline = WithClampedAlpha(dark ? 0xFFFFFFFFu : 0xFF000000u, (fa + 1) * ta / 256);
    } else {
      outline = WithClampedAlpha(textColor, ((textColor >> 24) + 1) * ta / 256);
    }
    drawer.Rectangle(bar, outline, kPaintAlphaBlend);
    if (item->Name.IsEmpty()) continue;
    const std::int32_t blank = item->Name.Find(YString::Literal(" "));
    // Only the first word is measured; a name without a blank always takes the other branch.
    const bool fits = blank >= 0 && font != nullptr &&
                      font->GetTextWidth(item->Name.Mid(0, blank)) <= bar.right - bar.left + 1 - 1;
    if (fits) {
      drawer.AlignedTextOut(font, {bar.left + 1, bar.top + 1, bar.right - 1, bar.bottom - 1}, item->Name, 9, outline,
                            kPaintAlphaBlend);
    } else {
      YString lines = item->Name;
      lines.ReplaceChar(u' ', u'\n');
      // Widened equally on both sides, so words broader than the bar have room and the box keeps
      // the bar's middle.
      drawer.AlignedTextOut(font, {bar.left - 999, bar.top, bar.right + 999, bar.bottom}, lines, 9, outline,
                            kPaintAlphaBlend);
    }
  }
}
