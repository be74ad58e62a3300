#include "gui/editors/analysis/SpectrumLayerPainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "analyzer/engine/SpectrumAnalyzerBase.h"
#include "analyzer/layers/SpectrumLayer.h"
#include "foundation/graphics/ColorWithAlpha.h"
#include "foundation/text/ValueTexts.h"
#include "foundation/threads/RelaxedAccess.h"
#include "gui/controls/display/YColorPair.h"
#include "gui/controls/display/YDisplayElementOwner.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YClipScope.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/editors/analysis/ColorBlend.h"
#include "gui/editors/analysis/Sonogram.h"
#include "gui/editors/graph/YGraphEditor.h"

namespace {

constexpr std::int32_t kLayerPoints = YSpectrumLayer::kPoints;
constexpr std::int32_t kBarsOfViewType[3] = {0, 30, 10};

// Dark red, red, orange, yellow, green, light blue, dark blue, purple, violet.
constexpr std::uint32_t kRainbow[9] = {0xFF500000, 0xFFFF0000, 0xFFFF7600, 0xFFFFE600, 0xFF17B82F,
                                       0xFF02DCF8, 0xFF1D0298, 0xFF8F2FE6, 0xFFB40AEE};

const YColorRampTable<8>& Rainbow() {
  static const YColorRampTable<8> table(kRainbow);
  return table;
}

std::uint32_t ScaledAlpha(std::uint32_t color, float factor) {
  const float alpha = std::clamp(static_cast<float>(color >> 24) * factor, 0.0f, 255.0f);
  return ColorWithAlpha(color, static_cast<std::uint32_t>(alpha));
}

// The rainbow along the frequency axis (0 … 1), every colour at one alpha.
class RainbowColors final : public YColorSource {
 public:
  explicit RainbowColors(std::uint32_t alpha) : alpha(alpha) {}
  // One colour at each place along the curve: a fill's top and base alike.
  bool IsUniform() const override { return true; }
  std::uint32_t GetFirstColor(float position) const override {
    return ColorWithAlpha(Rainbow().At(9.0 * position), alpha);
  }
  std::uint32_t GetSecondColor(float position) const override { return GetFirstColor(position); }
  void ScaleAlpha(float factor) override { alpha = ScaledAlpha(alpha << 24, factor) >> 24; }

 private:
  std::uint32_t alpha;
};

// The peaks found in the display values: index and value, strongest first.
struct Peak {
  std::int32_t index;
  float value;
};
constexpr std::int32_t kLabelledPeaks = 4;
constexpr double kLog20Thirds = 0.4336766652213271;  // log10(20) / 3

}  // namespace

void YSpectrumGraph::PreparePaint(std::int32_t plotWidth, double xSpan) {
  // A value that is not a number counts as silence, for the normalisation as for the picture.
  float* s = layer.GetSpectrum();
  for (std::int32_t i = 0; i < kLayerPoints; ++i) {
    if (!(s[i] == s[i])) s[i] = 0.0f;
  }
  // Normalised in the copy this paint draws: the layer keeps the values read at the tick, so a
  // repaint before the next one (a hover, an expose) shows the same picture and not one
  // normalised twice.
  std::memcpy(display, s, sizeof display);
  layer.Normalize(display);
  SpectrumToDecibels(display);
  double floor = -80.0;
  if (layer.owner != nullptr) {
    floor = RelaxedLoad(layer.owner->displayFloorDb);
    // A floor at or above −1 dB would squash the picture into a line, or flip it.
    if (!(floor < -1.0)) floor = -60.0;
  }
  for (float& v : display) v = static_cast<float>(std::clamp((v - floor) / -floor, 0.0, 1.0));

  reader = SpectrumColumnReader::ForPointsPerColumn(xSpan * kLayerPoints / std::max(plotWidth, 1));
}

std::uint32_t YSpectrumGraph::LayerColor(YDrawer& drawer) const {
  const std::uint32_t c0 = drawer.GetStyleColor(look.colorIndex);
  const double opacity = std::max<double>(look.opacity, 0.0);
  const std::uint32_t ownAlpha = look.ownColor >> 24;
  std::uint32_t alpha;
  std::uint32_t rgb;
  if (ownAlpha != 0) {
    const auto scaled = static_cast<std::uint32_t>(std::min(ownAlpha * opacity, 255.0));
    alpha = ((scaled + 1) * (c0 >> 24)) >> 8;
    rgb = look.ownColor;
  } else {
    alpha = static_cast<std::uint32_t>(std::min((c0 >> 24) * opacity, 255.0));
    rgb = c0;
  }
  return ColorWithAlpha(rgb, std::max<std::uint32_t>(alpha, 1));
}

void YSpectrumGraph::Paint(YDisplayElementOwner& owner, YDrawer& drawer) {
  const YRect plot = owner.GetPlotRect();
  Mapping m;
  double xEnd = 1.0, yEnd = 1.0;
  look = layer.GetLook();
  if (layer.HasFlag(YSpectrumLayer::FollowRangeX)) owner.GetHorizontalView(m.xMin, xEnd);
  if (layer.HasFlag(YSpectrumLayer::FollowRangeY)) owner.GetVerticalView(m.yMin, yEnd);
  m.xSpan = xEnd - m.xMin;
  const double width = plot.right - plot.left, height = plot.top - plot.bottom;
  m.xScale = m.xSpan != 0.0 ? width / m.xSpan : 0.0;
  // One column shows the left end of the view.
  m.xInverse = width != 0.0 ? m.xSpan / width : 0.0;
  m.yScale = yEnd != m.yMin ? height / (yEnd - m.yMin) : 0.0;
  m.left = plot.left;
  m.bottom = plot.bottom;
  PreparePaint(plot.right - plot.left + 1, m.xSpan);

  barCount = 0;
  const YSpectrumDisplaySettings& settings = layer.display;
  if (settings.bandCount != nullptr && *settings.bandCount > 0) {
    barCount = *settings.bandCount;
  } else if (settings.viewType != nullptr) {
    // The store does not bound the view type; an unknown one shows the curve.
    const std::int32_t type = *settings.viewType;
    barCount = kBarsOfViewType[type >= 0 && type <= 2 ? type : 0];
  }
  const std::uint32_t color = LayerColor(drawer);
  if (barCount == 0 && layer.owner != nullptr) {
    if (look.peaks) DrawPeakLabels(owner, drawer, plot, m, color);
    if (look.showColorValues || look.showColorValuesFill) DrawStrip(drawer, plot, m, color >> 24);
  }
  DrawCurve(drawer, plot, m, color);
}

void YSpectrumGraph::DrawPeakLabels(YDisplayElementOwner& owner, YDrawer& drawer, const YRect& plot,
                                    const Mapping& m, std::uint32_t color) {
  const float highest = *std::max_element(display, display + kLayerPoints);
  if (!(highest > 1e-10f)) return;
  // The four strongest local maxima above a tenth of the highest, in the order of a stable sort:
  // of two that differ by no more than 1e-10 the lower point comes first.
  Peak peaks[kLabelledPeaks];
  std::int32_t count = 0;
  for (std::int32_t i = 2; i < kLayerPoints - 2; ++i) {
    const double v = display[i] - 1e-10;
    if (!(v > 0.1 * highest && v > display[i - 2] && v > display[i - 1] && v > display[i + 1] && v > display[i + 2]))
      continue;
    std::int32_t at = count;
    while (at > 0 && display[i] - peaks[at - 1].value > 1e-10) --at;
    if (at >= kLabelledPeaks) continue;
    count = std::min(count + 1, kLabelledPeaks);
    for (std::int32_t k = count - 1; k > at; --k) peaks[k] = peaks[k - 1];
    peaks[at] = {i, display[i]};
  }

  const YAnalysisLayout& grid = *layer.owner;
  const bool ownGrid = grid.mainGrid.GetCount() == kLayerPoints;
  // log10 of grid point i: the analysis grid's own, or where 1024 points evenly spaced in log
  // frequency over 20 Hz … 20 kHz put it before the analysis is laid out.
  const auto logFrequency = [&](std::int32_t i) {
    return ownGrid ? std::log10(static_cast<double>(grid.mainGrid.GetFrequencies()[i]))
                   : std::log10(20.0) + 3.0 * i / (kLayerPoints - 1);
  };
  const std::uint32_t alpha = color >> 24;
  const std::uint32_t luma =
      (((color >> 16) & 0xFF) * 19595 + ((color >> 8) & 0xFF) * 38469 + (color & 0xFF) * 7471) >> 16;
  const std::uint32_t grey = luma < 128 ? 255 : 0;
  const std::uint32_t greyRGB = grey << 16 | grey << 8 | grey;
  const std::uint32_t textRGB = 0x00FFFFFF & ~greyRGB;
  auto* font = const_cast<YFont*>(drawer.GetStyleFont(0));
  // The weakest first, so that the strongest lies on top.
  for (std::int32_t rank = count - 1; rank >= 0; --rank) {
    const std::int32_t i = peaks[rank].index;
    const double a = std::exp(display[i - 1]), b = std::exp(display[i]), c = std::exp(display[i + 1]);
    const double den = a + c - 2.0 * b;
    double delta = std::fabs(den / 2.0) >= 1e-10 ? (a - b - den / 2.0) / den : 0.0;
    const double l = logFrequency(i);
    double neighbour = logFrequency(i + 1);
    if (delta < 0.0) {
      neighbour = logFrequency(i - 1);
      delta = -delta;
    }
    const double refined = l + (neighbour - l) * delta;
    const double hertz = std::pow(10.0, refined);
    if (!(hertz >= 20.0 && hertz <= 20000.0)) continue;
    const double px = m.ToX(refined / 3.0 - kLog20Thirds), py = m.ToY(display[i]);
    if (!(px > -1e9 && px < 1e9 && py > -1e9 && py < 1e9)) continue;
    const YPoint at{static_cast<std::int32_t>(px), static_cast<std::int32_t>(py)};
    if (at.x < plot.left || at.x > plot.right || at.y < plot.top || at.y > plot.bottom) continue;

    YString text = FrequencyToText(hertz);
    text.Append(u'\n');
    text.Append(FrequencyToNoteText(hertz));
    YSize size{4, 4};
    if (font != nullptr) {
      const YSize extent = font->GetTextExtent(text);
      size = {extent.width + 4, extent.height + 4};
    }
    const YRect box = YGraphEditor::PlaceLabelBox(plot, owner.ScaleX(20), {at.x, at.y - 20}, size, true, true);
    const std::uint32_t rankAlpha = 255 - 31 * static_cast<std::uint32_t>(rank);
    const std::uint32_t mark = (((alpha + 1) * rankAlpha) >> 8) << 24 | greyRGB;
    const std::uint32_t textColor = (((alpha + 1) * rankAlpha) >> 8) << 24 | textRGB;
    drawer.FillCircle(at, 2, mark, kPaintAlphaBlend);
    const std::int32_t ex = at.x < box.left ? box.left : box.right;
    const std::int32_t ey = (box.top + box.bottom) / 2;
    const YPen pen{mark, 1, kPaintAlphaBlend};
    drawer.LineTo({ex, ey}, pen);
    drawer.LineTo({(ex + at.x) / 2, ey}, pen);
    drawer.LineTo(at, pen);
    drawer.LineToF();
    YGraphEditor::DrawLabelBox(drawer, text, textColor, mark, font, box);
  }
}

void YSpectrumGraph::DrawStrip(YDrawer& drawer, const YRect& plot, const Mapping& m, std::uint32_t alpha) {
  if (plot.left > plot.right) return;
  const std::int32_t h = drawer.ScaleY(10);
  const std::int32_t row = std::max(look.stripIndex, 0);
  const std::int32_t bottom = plot.bottom - row * h;
  const std::int32_t top = look.showColorValuesFill ? plot.top - 1 : bottom - h;
  const std::uint32_t base = look.showColorValuesFill ? alpha >> 1 : alpha;
  const double span = plot.right - plot.left;
  // Every column's colour first, then the columns in one call.
  stripColumns.resize(static_cast<std::size_t>(std::int64_t{plot.right} - plot.left + 1));
  stripPalette.Use(layer.owner->levelColors);
  for (std::int32_t x = plot.left; x <= plot.right; ++x) {
    const double position = span != 0.0 ? m.xMin + m.xSpan * (x - plot.left) / span : m.xMin;
    const std::uint32_t c = stripPalette.Colour(static_cast<float>(Read(position)));
    stripColumns[static_cast<std::size_t>(x - plot.left)] = {top, bottom, ColorWithAlpha(c, (((c >> 24) + 1) * base) >> 8)};
  }
  drawer.FillColumns(plot.left, stripColumns, kPaintAlphaBlend, YPoint{});
}

void YSpectrumGraph::DrawCurve(YDrawer& drawer, const YRect& plot, const Mapping& m, std::uint32_t color) {
  YClipScope clip(drawer, plot);
  if (clip.IsEmpty() || plot.IsEmpty()) return;
  const YRect area = drawer.GetClipRect();
  const auto yb = static_cast<std::int32_t>(std::lround(m.ToY(Baseline)));
  const std::uint32_t alpha = color >> 24;
  // The rainbow's colours take the layer's opacity and the rainbow's own alpha.
  const auto rainbowAlpha = static_cast<std::uint32_t>(
      std::clamp(static_cast<double>(look.opacity) * 255.0 * look.rainbowAlpha, 0.0, 255.0));
  if (barCount < 1) {
    points.SetCount(area.right - area.left + 1);
    for (std::int32_t x = area.left, i = 0; x <= area.right; ++x, ++i) {
      const double xn = (x - m.left) * m.xInverse + m.xMin;
      points[i] = YPointF{static_cast<double>(x), m.ToY(std::clamp(Read(xn), 0.0, 1.0))};
    }
    if (look.fillOpacity > 1e-10f) {
      if (look.rainbow) {
        RainbowColors brush(rainbowAlpha);
        brush.ScaleAlpha(look.fillOpacity);
        drawer.PaintHorizontalGraph(points, yb, brush, kPaintAlphaBlend, YPoint{});
      } else {
        YColorPair brush(color, color);
        brush.ScaleAlpha(look.fillOpacity);
        drawer.PaintHorizontalGraph(points, yb, brush, kPaintAlphaBlend, YPoint{});
      }
    }
    if (look.lineOpacity > 1e-10f) {
      const auto lineAlpha = static_cast<std::uint32_t>(std::clamp(look.lineOpacity * alpha, 0.0f, 255.0f));
      // The style store does not bound the width.
      const std::int32_t width = std::clamp(look.lineWidth, 1, 16);
      const YPen pen{ColorWithAlpha(color, lineAlpha), width >= 2 ? drawer.ScaleX(width) : width, kPaintAlphaBlend};
      drawer.PaintHorizontalPolyLine(std::span<const YPointF>(points.GetItems(), points.GetCount()), pen, YPoint{});
    }
    return;
  }
  const RainbowColors rainbow(rainbowAlpha);
  auto x0 = static_cast<std::int32_t>(m.ToX(0.0));
  for (std::int32_t i = 1; i <= barCount; ++i) {
    const auto x1 = static_cast<std::int32_t>(m.ToX(static_cast<double>(i) / barCount));
    const double v = std::clamp(Read((i - 0.5) / barCount), 0.0, 1.0);
    const auto top = static_cast<std::int32_t>(m.ToY(v));
    const std::uint32_t topColor =
        look.rainbow ? ScaledAlpha(rainbow.GetFirstColor(static_cast<float>(i - 1) / barCount), look.rainbowAlpha)
                      : color;
    const std::uint32_t bottomColor = ColorWithAlpha(topColor, (((topColor >> 24) + 1) * 100) >> 8);
    drawer.FillRectangleGradient(YRect{x0, top, x1, yb}, topColor, bottomColor, 1, kPaintAlphaBlend);
    // One empty column between neighbours.
    x0 = x1 + 2;
  }
}
