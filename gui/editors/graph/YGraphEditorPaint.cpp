// The painting pass of the graph editor: axis lines, labels and grid of three axes, diagonals, the
// graphs in two passes, crosshair, readout or hover hint, and the zoom rectangle.
#include <algorithm>
#include <cmath>
#include <limits>

#include "analyzer/axes/YAxisLayout.h"
#include "analyzer/axes/YCaptionMeasurer.h"
#include "analyzer/axes/YGraphAxis.h"
#include "foundation/graphics/ColorWithAlpha.h"
#include "foundation/system/Guard.h"
#include "foundation/threads/YLocker.h"
#include "gui/controls/display/YDisplayElement.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/editors/graph/YGraphEditor.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/styles/YStyle.h"

namespace {

// An index into the style's fonts.
constexpr std::int32_t kSmallFont = 3;
// These three are indices into the style's metrics; the values found there are alpha factors out
// of 256 for ScaledAlpha.
constexpr std::int32_t kMetricMajorGridAlpha = 38;
constexpr std::int32_t kMetricMinorGridAlpha = 39;
constexpr std::int32_t kMetricLabelAlpha = 40;
// Alignment codes: single line plus horizontal (0 left, 1 centred, 2 right) plus vertical
// (0 top, 4 bottom, 8 centred).
constexpr std::uint8_t kLeftTop = 16, kLeftBottom = 20, kLeftCentred = 24, kCentred = 25, kRightCentred = 26;
// Added to a left alignment: the same, right aligned.
constexpr std::uint8_t kRightAligned = 2;
// The orientation of a value axis beside the plot.
constexpr std::int32_t kUpright = 2;

std::uint32_t Alpha(std::uint32_t color) { return color >> 24; }
// (a + 1) × factor / 256: an alpha scaled by a factor out of 256.
std::uint32_t ScaledAlpha(std::uint32_t alpha, std::uint32_t factor) { return ((alpha + 1) * factor) >> 8; }

// Black and dark colours become their brightest form, bright ones black; the alpha stays.
std::uint32_t Contrasting(std::uint32_t color) {
  const std::uint32_t r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF;
  const std::uint32_t largest = std::max({r, g, b});
  if (largest >= 128) return color & 0xFF000000;
  // Handled on its own because the scaling below divides by the largest channel. There, 0x402000
  // has the largest channel 64 and becomes 0xFF7F00.
  if (largest == 0) return (color & 0xFF000000) | 0x00FFFFFF;
  return (color & 0xFF000000) | (r * 255 / largest) << 16 | (g * 255 / largest) << 8 | (b * 255 / largest);
}

// A pixel from a finite double inside the int range, else none.
bool ToPixel(double value, std::int32_t& pixel) {
  // The negated test also turns NaN away. Converting a double outside the int range is undefined,
  // so the check must come before the cast, which cuts towards zero.
  if (!(value > -1e9 && value < 1e9)) return false;
  pixel = static_cast<std::int32_t>(value);
  return true;
}

// Measures captions as the drawer paints them, or, given a font of the editor's own, their text
// in that font.
class DrawerMeasurer final : public YCaptionMeasurer {
 public:
  // Measuring is not const on YFont, hence the cast. A null font selects the caption's own
  // measuring through the drawer.
  DrawerMeasurer(YDrawer& target, const YFont* ownFont) : drawer(target), font(const_cast<YFont*>(ownFont)) {}
  void MeasureCaption(const YCaption& caption, std::int32_t& width, std::int32_t& height) override {
    // The text and size functions take a caption reference, so the plain caption is copied into
    // one first.
    YCaptionRef ref;
    ref.Edit() = caption;
    const YSize size = font != nullptr ? font->GetTextExtent(YCaption::GetText(ref)) : YCaption::GetSize(ref, drawer);
    width = size.width;
    height = size.height;
  }

 private:
  YDrawer& drawer;
  YFont* font;
};

void VerticalLine(YDrawer& drawer, std::int32_t x, std::int32_t top, std::int32_t bottom, std::uint32_t color) {
  // Rectangles include their right and bottom edges, so equal left and right make a line one pixel
  // wide.
  drawer.FillRectangle({x, top, x, bottom}, color, kPaintAlphaBlend);
}

void HorizontalLine(YDrawer& drawer, std::int32_t y, std::int32_t left, std::int32_t right, std::uint32_t color) {
  drawer.FillRectangle({left, y, right, y}, color, kPaintAlphaBlend);
}

// Restores the drawer's clip when it goes.
class ClipScope {
 public:
  ClipScope(YDrawer& target, const YRect& rect) : drawer(target), saved(target.GetClipRect()) {
    // The new clip is cut with the one already set, so a scope can only narrow the painting area,
    // never widen it.
    const YRect narrowed{std::max(saved.left, rect.left), std::max(saved.top, rect.top),
                         std::min(saved.right, rect.right), std::min(saved.bottom, rect.bottom)};
    // Remembered so that callers can skip their drawing when the two areas do not meet.
    empty = narrowed.IsEmpty();
    drawer.SetClipRect(narrowed);
  }
  ~ClipScope() { drawer.SetClipRect(saved); }
  // A copy would restore the saved clip a second time, at the wrong moment.
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;
  bool IsEmpty() const { return empty; }

 private:
  YDrawer& drawer;
  YRect saved;
  bool empty = false;
};

}  // namespace

// Measures the widest value label of each side and lays the editor out anew if a width changed. A
// side without labels counts as 0, and so does one whose measuring fails.
void YGraphEditor::FitLabelMargins(YDrawer& drawer) {
  std::int32_t widths[2] = {0, 0};
  // The font's measuring keeps a cache of its own.
  auto* font = const_cast<YFont*>(LabelFont(drawer));
  Guarded("YGraphEditor::FitLabelMargins", [&] {
    YLocker locker(DataLock);
    if (HasOption(kLabelsLeft)) widths[0] = MeasureValueLabels(font, 0);
    if (HasOption(kLabelsRight)) widths[1] = MeasureValueLabels(font, 1);
  });
  // Without this test every paint would run the layout again.
  if (widths[0] == labelWidths[0] && widths[1] == labelWidths[1]) return;
  labelWidths[0] = widths[0];
  labelWidths[1] = widths[1];
  UpdateLayout();
}

// Side 0 measures the labels of Y, any other side those of RightY. The caller holds DataLock; the
// lock of the marks is taken inside it.
std::int32_t YGraphEditor::MeasureValueLabels(YFont* font, std::int32_t side) const {
  if (font == nullptr) return 0;
  std::int32_t widest = 0;
  const auto measure = [&](const YString& text) { widest = std::max(widest, font->GetTextExtent(text).width); };
  const AxisLabels& labels = side == 0 ? Y : RightY;
  const YGraphAxis* axis = labels.ShownAxis();
  if (axis != nullptr && axis->GetCount() > 0) {
    // Every mark the axis may label as the view moves, so that the plot keeps its place.
    auto& marks = const_cast<YGraphAxis&>(*axis);
    // Held over the whole loop so that the count and the marks stay consistent while they are
    // read.
    YLocker locker(&marks.GetLock());
    for (std::int32_t i = 0; i < marks.GetCount(); ++i) measure(YCaption::GetText(marks.GetMark(i).caption));
    return widest;
  }
  // The formatted values as PaintAxes spreads them over the plot's height.
  const ValueFormatter& format = labels.Format;
  if (!format) return 0;
  const ValueRange shown = labels.Shown(Y, HasOption(side == 0 ? kLeftLabelsFollowView : kRightLabelsFollowView));
  const double bottom = shown.minimum, top = shown.maximum;
  const std::int32_t spacing = ScaleLength(Y.MinLabelSpacing);
  // The number of intervals, not of labels: a height of 200 with a spacing of 40 gives n = 5,
  // which means two end labels and four between them. It has to match the count in PaintAxes, or
  // the margin is measured for other texts than those painted.
  const std::int32_t n = spacing > 0 ? (PlotRect.bottom - PlotRect.top + 1) / spacing : 0;
  measure(format(*this, bottom));
  measure(format(*this, top));
  for (std::int32_t k = 1; k < n; ++k) measure(format(*this, bottom + k * (top - bottom) / n));
  return widest;
}

// Margins come first because they decide the plot's size, then the handlers of OnBeforePaintEvent,
// then everything from the back to the front: axes and grid, diagonals, graphs, crosshair, hint
// and zoom rectangle.
void YGraphEditor::Paint(YDrawer& drawer) {
  if (PlotRect.IsEmpty()) return;
  FitLabelMargins(drawer);
  const YRect plot = PlotRect;
  // Tested again because FitLabelMargins may have run the layout, and wider labels can leave no
  // room for the plot.
  if (plot.IsEmpty()) return;
  YControlEventArgs before;
  before.control = this;
  OnBeforePaintEvent.Fire(before);

  const std::uint32_t shape = drawer.GetStyleColor(style::kColorShape);
  // A colour with alpha 0 means none was set, and the style's shape colour is used with reduced
  // alpha. Alpha 255 with a metric of 128 gives 256 * 128 / 256 = 128.
  const std::uint32_t labelColor =
      Alpha(LabelColor) != 0
          ? LabelColor
          : ColorWithAlpha(shape, ScaledAlpha(Alpha(shape), drawer.GetStyleMetric(kMetricLabelAlpha)));
  const bool ownGrid = Alpha(GridColor) != 0;
  const std::uint32_t gridRGB = ownGrid ? GridColor & 0x00FFFFFF : Contrasting(shape) & 0x00FFFFFF;
  const std::uint32_t majorColor =
      ColorWithAlpha(gridRGB, ownGrid ? Alpha(GridColor)
                                 : ScaledAlpha(Alpha(shape), drawer.GetStyleMetric(kMetricMajorGridAlpha)));
  // With a grid colour of the editor's own, minor lines get half its alpha: 255 becomes 128.
  // Otherwise they have a style metric of their own.
  const std::uint32_t minorColor =
      ColorWithAlpha(gridRGB, ownGrid ? (Alpha(GridColor) + 1) / 2
                                 : ScaledAlpha(Alpha(shape), drawer.GetStyleMetric(kMetricMinorGridAlpha)));

  if (HasOption(kAxisLines)) {
    const YPen pen{labelColor, 1, 1};
    drawer.Line({plot.left, plot.bottom}, {plot.right, plot.bottom}, pen);
    drawer.Line({plot.left, plot.bottom}, {plot.left, plot.top}, pen);
  }
  // The snap values belong to the grid on screen and are collected anew by generatedGrid. Clearing
  // the sorted flag makes Snap add its end values and sort again. If no generated grid is painted
  // for an axis, its list stays empty and Snap returns values unchanged.
  X.SnapValues.clear();
  Y.SnapValues.clear();
  X.SnapValuesSorted = Y.SnapValuesSorted = false;
  // A formatter or generator that fails costs the labels, not the graphs; the lock and the clip
  // are given back on the way out.
  Guarded("YGraphEditor::Paint axes", [&] {
    YLocker locker(DataLock);
    PaintAxes(drawer, labelColor, majorColor, minorColor);
  });

  // The pixel of view fractions, cut or rounded to whole pixels.
  const auto pixelOf = [&](double u, double v, bool rounded, YPoint& pixel) {
    double x = 0.0, y = 0.0;
    if (!ViewToPixel(u, v, x, y)) return false;
    if (rounded) x = std::round(x), y = std::round(y);
    return ToPixel(x, pixel.x) && ToPixel(y, pixel.y);
  };
  // The diagonals of the whole range.
  const auto diagonal = [&](double x0, double y0, double x1, double y1) {
    YPoint from, to;
    if (!pixelOf(x0, y0, false, from) || !pixelOf(x1, y1, false, to)) return;
    // When zoomed in, the end points can lie far outside the plot, so the line is cut to it.
    ClipScope clip(drawer, plot);
    if (!clip.IsEmpty()) drawer.Line(from, to, YPen{majorColor, 1, 1});
  };
  if (HasOption(kDiagonalUp)) diagonal(X.Range.minimum, Y.Range.minimum, X.Range.maximum, Y.Range.maximum);
  if (HasOption(kDiagonalDown)) diagonal(X.Range.minimum, Y.Range.maximum, X.Range.maximum, Y.Range.minimum);

  // Emptied before the graphs paint, so that a text found afterwards was set during this pass.
  HoverHintText = YString();
  // Taken once per paint, so that graphs, crosshair and readout all work with the same position.
  MousePos = GetCursorPositionInControl();

  bool anyOnTop = false;
  // Walked backwards so that the first graph is painted last and lies on top within its pass, in
  // line with OnEvent, which offers the event to the first graph first.
  for (auto graph = Graphs.rbegin(); graph != Graphs.rend(); ++graph) {
    YDisplayElement& element = **graph;
    // Noted before the visibility test; it only saves the second walk when no graph asks for the
    // upper pass.
    if ((element.Flags & YDisplayElement::kUpperPass) != 0) anyOnTop = true;
    // Graphs with an attachment are left out of both passes.
    if (!element.IsVisible() || (element.Flags & YDisplayElement::kUpperPass) != 0 || element.Attachment) continue;
    element.Paint(*this, drawer);
  }
  if (anyOnTop) {
    for (auto graph = Graphs.rbegin(); graph != Graphs.rend(); ++graph) {
      YDisplayElement& element = **graph;
      if (!element.IsVisible() || (element.Flags & YDisplayElement::kUpperPass) == 0 || element.Attachment) continue;
      element.Paint(*this, drawer);
    }
  }

  const auto inside = [&](YPoint p) {
    return plot.left <= p.x && p.x <= plot.right && plot.top <= p.y && p.y <= plot.bottom;
  };
  if ((HasOption(kCrosshairX) || HasOption(kCrosshairY)) && inside(MousePos)) {
    const std::uint32_t shape = drawer.GetStyleColor(style::kColorShape);
    // The shape colour at 80/256 of its alpha: 255 becomes 80.
    const std::uint32_t color = ColorWithAlpha(shape, ScaledAlpha(Alpha(shape), 80));
    if (HasOption(kCrosshairY)) HorizontalLine(drawer, MousePos.y, plot.left, plot.right, color);
    if (HasOption(kCrosshairX)) VerticalLine(drawer, MousePos.x, plot.top, plot.bottom, color);
  }

  // A hint left by a graph takes the place of the mouse readout, so the two never overlap.
  if (!HoverHintText.IsEmpty()) {
    DrawHint(drawer, HoverHintText, HoverHintColor, HoverHintPos);
  } else if (double u = 0.0, v = 0.0; HasOption(kMouseReadout) && inside(MousePos) && PixelToView(MousePos, u, v)) {
    double xy[2];
    ViewToRange(u, v, xy);
    // Alpha 0 asks DrawHint to choose the colour. It takes the colour by reference and writes its
    // choice back, hence a variable.
    std::uint32_t color = 0;
    DrawHint(drawer, FormatReadout(*this, xy), color, {kAutomaticPosition, kAutomaticPosition});
  }

  YPoint a, b;
  // The corners are kept in view coordinates and turned into pixels only here, so the rectangle
  // fits the view as it is at this paint.
  if (HasOption(kRectZoomActive) && pixelOf(DragRect[0], DragRect[1], true, a) &&
      pixelOf(DragRect[2], DragRect[3], true, b))
    DrawSelectionRect(drawer, {a.x, a.y, b.x, b.y}, 4);
}

// Each side first asks its generator for marks and falls back to evenly spread formatted values
// when there are none. Paint calls this with DataLock held and inside a guard, so an exception
// from a formatter skips the rest of the axes.
void YGraphEditor::PaintAxes(YDrawer& drawer, std::uint32_t labelColor, std::uint32_t majorColor,
                             std::uint32_t minorColor) {
  const YRect plot = PlotRect;
  const YRect client = GetClientRect();
  const std::int32_t SX = ScaleLength(X.MinLabelSpacing);
  const std::int32_t SY = ScaleLength(Y.MinLabelSpacing);
  const YFont* font = LabelFont(drawer);
  // Captions find their font through the drawer's style; one of the editor's own is handed over.
  const YFont* ownFont = font != drawer.GetStyleFont(kSmallFont) ? font : nullptr;
  const bool axisLines = HasOption(kAxisLines);
  DrawerMeasurer measurer(drawer, ownFont);
  YAxisLayoutOptions options;
  options.gap = 4;

  // A grid line across the plot at a pixel of the axis: upright for the horizontal axis.
  const auto gridLine = [&](bool horizontal, std::int32_t at, std::uint32_t color) {
    if (horizontal) {
      VerticalLine(drawer, at, plot.top, plot.bottom, color);
    } else {
      HorizontalLine(drawer, at, plot.left, plot.right, color);
    }
  };
  // The marks a generator gave, as grid lines and snapping values; along X or Y.
  const auto generatedGrid = [&](YAxisLayout& layout, bool horizontal, AxisState& axis) {
    const std::int32_t count = layout.labels.GetCount();
    const std::int32_t subdivisions = axis.Subdivisions;
    std::vector<double>& snaps = axis.SnapValues;
    // Mark positions are doubles and may lie beyond the int range; such lines are dropped instead
    // of converted.
    const auto line = [&](double pixel, std::uint32_t color) {
      std::int32_t at = 0;
      if (ToPixel(pixel, at)) gridLine(horizontal, at, color);
    };
    for (std::int32_t i = 0; i < count; ++i) {
      // With axis lines on, the first and last marks get neither a grid line nor a snap value.
      if (axisLines && (i == 0 || i == count - 1)) continue;
      line(layout.labels[i]->pixel, majorColor);
      snaps.push_back(layout.labels[i]->position);
    }
    // Minor lines supplied by the generator win over Subdivisions. Without them, 4 subdivisions
    // between marks at pixels 100 and 200 put lines at 125, 150 and 175.
    if (layout.lines.GetCount() == 0 && subdivisions > 0) {
      for (std::int32_t i = 0; i + 1 < count; ++i) {
        const YAxisMark& a = *layout.labels[i];
        const YAxisMark& b = *layout.labels[i + 1];
        for (std::int32_t k = 1; k < subdivisions; ++k) {
          const double t = double(k) / subdivisions;
          line(a.pixel + (b.pixel - a.pixel) * t, minorColor);
          // The same fraction is applied to the position as to the pixel, so that snapping lands
          // on the line that is drawn.
          snaps.push_back(a.position + (b.position - a.position) * t);
        }
      }
    } else {
      for (const YAxisLine& minor : layout.lines) {
        line(minor.pixel, minorColor);
        snaps.push_back(minor.position);
      }
    }
  };
  // Without a generator: evenly spaced lines, every Subdivisions-th a major one; length is the
  // plot's along the axis, spacing and across the label spacings along and across it.
  const auto regularGrid = [&](bool horizontal, const AxisState& axis, std::int32_t length, std::int32_t spacing,
                               std::int32_t across) {
    if (spacing <= 0 || across <= 0) return;
    // The total number of steps. A length of 400, spacings of 80 and 40 and 5 subdivisions give 5
    // * 5 * 2 = 50 steps of 8 pixels, with a major line every 40. With 0 subdivisions n is 0 and
    // nothing is drawn.
    const std::int32_t n = (length / spacing) * axis.Subdivisions * std::max(1, spacing / across);
    // Starts at 1 and stops before n, which leaves the plot's edges free.
    for (std::int32_t l = 1; l < n; ++l) {
      const bool major = axis.Subdivisions > 0 && l % axis.Subdivisions == 0;
      // Multiplying before dividing keeps rounding errors from adding up along the plot: a length
      // of 100 in 3 steps gives 33 and 66.
      gridLine(horizontal, horizontal ? plot.left + length * l / n : plot.bottom - length * l / n,
               major ? majorColor : minorColor);
    }
  };
  // A negative alignment keeps what the caption has; otherwise it replaces the horizontal part
  // only. forceFont is for marks that were laid out without a font index.
  const auto paintCaptions = [&](YAxisLayout& layout, std::int32_t alignment, bool forceFont) {
    for (YAxisMark* mark : layout.labels) {
      YCaption& caption = mark->caption.Edit();
      caption.TextColor = labelColor;
      // The two lowest bits are the horizontal part: 25 (centred both ways) with 2 becomes 26,
      // right aligned and still centred vertically.
      if (alignment >= 0) caption.Alignment = std::uint8_t((caption.Alignment & ~0x03) | alignment);
      if (forceFont) caption.FontIndex = kSmallFont;
      const YAxisRect& r = mark->labelRect;
      // The caption's own painting would look its font up in the style, so with a different font
      // the plain text is drawn directly, vertically centred in the measured rectangle.
      if (ownFont != nullptr) {
        drawer.AlignedTextOut(ownFont, {r.left, r.top, r.right, r.bottom}, YCaption::GetText(mark->caption),
                              std::uint8_t(kLeftCentred | (caption.Alignment & 0x03)), labelColor, kPaintAlphaBlend);
        continue;
      }
      YCaption::Paint(mark->caption, drawer, {r.left, r.top, r.right, r.bottom});
    }
  };
  // The generator's marks of one side laid out in its band; false where it has none to show.
  const auto generate = [&](const AxisLabels& side, const YAxisRect& band, std::int32_t orientation,
                            const YAxisLayoutOptions& own, double from, double to, std::int32_t fontIndex,
                            YAxisLayout& layout) {
    const YGraphAxis* axis = side.ShownAxis();
    // Layout is not const, hence the cast. A false result, like a missing axis, sends the caller
    // to its formatted values.
    return axis != nullptr &&
           const_cast<YGraphAxis*>(axis)->Layout(&measurer, band, orientation, layout, own, from, to, fontIndex);
  };
  const auto measuring = [&](Option labels) {
    YAxisLayoutOptions own = options;
    // Captions are measured only if they will be shown; the marks are still laid out because the
    // grid needs them.
    own.measure = HasOption(labels);
    return own;
  };
  const auto text = [&](const YRect& rect, const YString& value, std::uint8_t code) {
    drawer.AlignedTextOut(font, rect, value, code, labelColor, kPaintAlphaBlend);
  };
  const std::int32_t H = plot.bottom - plot.top + 1;
  // Without a generator: the formatted values spread over the plot's height, in the band from
  // left to right beside it, aligned to the plot's side (horizontal: 0 or kRightAligned).
  const auto valueLabels = [&](const AxisLabels& side, bool follow, std::int32_t left, std::int32_t right,
                               std::uint8_t horizontal) {
    const ValueRange shown = side.Shown(Y, follow);
    const double bottom = shown.minimum, top = shown.maximum;
    const YRect band{left, plot.top, right, plot.bottom};
    // The two end labels are aligned to the plot's corners so that they do not reach beyond its
    // height; those between are centred on their line.
    text(band, side.Format(*this, bottom), kLeftBottom | horizontal);
    text(band, side.Format(*this, top), kLeftTop | horizontal);
    const std::int32_t n = SY > 0 ? H / SY : 0;
    for (std::int32_t k = 1; k < n; ++k) {
      // With H = 200 and n = 4, k = 1 lies 50 pixels above the bottom and shows the value a
      // quarter of the way from bottom to top.
      const std::int32_t y = plot.bottom - H * k / n;
      // The 10 pixels above and below only give the text a box to be centred in.
      text({left, y - 10, right, y + 10}, side.Format(*this, bottom + k * (top - bottom) / n),
           kLeftCentred | horizontal);
    }
  };

  // Below the plot.
  {
    YAxisLayout layout;
    if (generate(X, {plot.left, plot.bottom + 1, plot.right, client.bottom}, YGraphAxis::kHorizontal,
                 measuring(kLabelsX), X.ViewMin.Get(), X.ViewMax.Get(), kSmallFont, layout)) {
      // The clip covers the plot as well as the label band, because the grid lines run up into the
      // plot.
      ClipScope clip(drawer, {plot.left, plot.top, plot.right, client.bottom});
      if (!clip.IsEmpty()) {
        if (HasOption(kLabelsX)) paintCaptions(layout, -1, false);
        if (HasOption(kGridX)) generatedGrid(layout, true, X);
      }
    } else {
      const std::int32_t W = plot.right - plot.left + 1;
      if (HasOption(kLabelsX)) {
        const YRect band{plot.left, plot.bottom + 1, plot.right, client.bottom};
        // The horizontal labels always follow the view; only the two vertical sides have an option
        // for it.
        const ValueRange shown = X.Shown(X, true);
        const double left = shown.minimum, right = shown.maximum;
        text(band, X.Format(*this, left), kLeftCentred);
        text(band, X.Format(*this, right), kRightCentred);
        const std::int32_t n = SX > 0 ? W / SX : 0;
        for (std::int32_t k = 1; k < n; ++k) {
          const std::int32_t x = plot.left + k * W / n;
          // A box 60 pixels to either side of x, so that the text is centred on its grid position.
          text({x - 60, plot.bottom + 1, x + 60, client.bottom}, X.Format(*this, left + k * (right - left) / n),
               kCentred);
        }
      }
      if (HasOption(kGridX)) regularGrid(true, X, W, SX, SY);
    }
  }

  // Left of the plot.
  {
    const bool follow = HasOption(kLeftLabelsFollowView);
    YAxisLayout layout;
    // The band ends 4 pixels before the plot, as it does for the formatted values. Without
    // following the view, the whole span from 0 to 1 is laid out, whatever the zoom.
    if (generate(Y, {client.left, plot.top, plot.left - 4, plot.bottom}, kUpright, measuring(kLabelsLeft),
                 follow ? Y.ViewMin.Get() : 0.0, follow ? Y.ViewMax.Get() : 1.0, kSmallFont, layout)) {
      ClipScope clip(drawer, {client.left, plot.top, plot.right, plot.bottom});
      if (!clip.IsEmpty()) {
        if (HasOption(kLabelsLeft)) paintCaptions(layout, kRightAligned, false);
        // Horizontal grid lines and the vertical snap values come from the left axis alone; the
        // right side adds neither.
        if (HasOption(kGridY)) generatedGrid(layout, false, Y);
      }
    } else {
      if (HasOption(kLabelsLeft)) valueLabels(Y, follow, client.left, plot.left - 4, kRightAligned);
      if (HasOption(kGridY)) regularGrid(false, Y, H, SY, SX);
    }
  }

  // Right of the plot: labels only.
  {
    const bool follow = HasOption(kRightLabelsFollowView);
    YAxisLayout layout;
    // The right side shares the vertical view of Y. Its marks are laid out with font index -1, so
    // paintCaptions is told to set the small font.
    if (generate(RightY, {plot.right + 4, plot.top, client.right, plot.bottom}, kUpright, options,
                 follow ? Y.ViewMin.Get() : 0.0, follow ? Y.ViewMax.Get() : 1.0, -1, layout)) {
      ClipScope clip(drawer, {plot.right, plot.top, client.right, plot.bottom});
      if (!clip.IsEmpty()) paintCaptions(layout, 0, true);
    } else if (HasOption(kLabelsRight)) {
      valueLabels(RightY, follow, plot.right + 4, client.right, 0);
    }
  }
}

// Prefers the style's small font, then the fallback, but only with a face loaded. If neither has
// one, the style's font is returned as it is, which may be null, so callers must be ready for
// that.
const YFont* YGraphEditor::LabelFont(YDrawer& drawer) const {
  const YFont* font = drawer.GetStyleFont(kSmallFont);
  if (font != nullptr && font->GetFace() != nullptr) return font;
  return FallbackFont != nullptr && FallbackFont->GetFace() != nullptr ? FallbackFont : font;
}

// Draws a text box at the given position or, for kAutomaticPosition in x, beside the mouse. A
// colour with alpha 0 is replaced in the caller's variable.
void YGraphEditor::DrawHint(YDrawer& drawer, const YString& text, std::uint32_t& color, YPoint position) {
  YSize size{4, 4};
  YStyle* scaled = GetStyle();
  YFont* font = scaled != nullptr ? scaled->GetFont(GetFontIndex(), this, GetDrawState()) : nullptr;
  if ((font == nullptr || font->GetFace() == nullptr) && FallbackFont != nullptr) font = const_cast<YFont*>(FallbackFont);
  if (font != nullptr) {
    // The 4 extra pixels are the frame and one pixel of padding on each side, which DrawLabelBox
    // takes off again.
    const YSize extent = font->GetTextExtent(text);
    size = {extent.width + 4, extent.height + 4};
  }
  YRect box;
  if (position.x == kAutomaticPosition) {
    const YRect& plot = PlotRect;
    const std::int32_t G = ScaleLength(20);
    const YPoint mouse = MousePos;
    std::int32_t top = std::max(mouse.y, plot.top) + G;
    // No room below the mouse, so the box goes above it. With the plot's bottom at 300, the mouse
    // at 290, G = 20 and a height of 18, the top would be 310; it becomes 290 - 20 - 18 - 1 = 251.
    // It never goes above the plot's top, so a box too tall sticks out below.
    if (top + size.height - 1 > plot.bottom) top = std::max(plot.top, std::min(mouse.y, plot.bottom) - G - size.height - 1);
    std::int32_t left = std::max(mouse.x, plot.left) + G;
    if (left + size.width - 1 > plot.right) left = std::max(plot.left, std::min(mouse.x, plot.right) - G - size.width - 1);
    box = {left, top, left + size.width - 1, top + size.height - 1};
  } else {
    box = PlaceBox(position, size, false, false);
  }
  if (Alpha(color) == 0) color = Contrasting(drawer.GetStyleColor(style::kColorShape));
  // The frame is the contrast to the text colour, reduced to grey, so that the text stands out
  // from the box filled with it.
  const std::uint32_t frame = Contrasting(color);
  const std::uint32_t r = (frame >> 16) & 0xFF, g = (frame >> 8) & 0xFF, b = frame & 0xFF;
  // Fixed-point brightness weights for red, green and blue. They add up to 65535, so the shift by
  // 16 keeps the result within a byte; pure white gives 254.
  const std::uint32_t grey = (19595 * r + 38469 * g + 7471 * b) >> 16;
  const std::uint32_t greyColor = (color & 0xFF000000) | grey << 16 | grey << 8 | grey;
  DrawLabelBox(drawer, text, color, greyColor, font, box);
}

// Works from the outside in: frame, filling one pixel inside it, text one pixel further in.
void YGraphEditor::DrawLabelBox(YDrawer& drawer, const YString& text, std::uint32_t textColor,
                                std::uint32_t frameColor, const YFont* font, const YRect& box) {
  drawer.Rectangle(box, frameColor, kPaintAlphaBlend);
  const YRect inner{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
  // The filling is the frame's colour at 100/256 of its alpha, so the graphs stay visible through
  // the box.
  drawer.FillRectangle(inner, ColorWithAlpha(frameColor, ScaledAlpha(Alpha(frameColor), 100)), kPaintAlphaBlend);
  const YRect textRect{inner.left + 1, inner.top + 1, inner.right - 1, inner.bottom - 1};
  drawer.AlignedTextOut(font, textRect, text, 0, textColor, kPaintAlphaBlend);
}

YRect YGraphEditor::PlaceBox(YPoint position, YSize size, bool offsetX, bool offsetY) const {
  return PlaceLabelBox(PlotRect, ScaleLength(20), position, size, offsetX, offsetY);
}

// Puts the box to the lower right of the position and flips it to the other side on each axis
// where it does not fit. In a plot from 0 to 200, a box 30 wide at 190 moves to 190 - 30 - 1 =
// 159. The plot's left and top edges are the limit, so a box larger than the plot runs over the
// right or bottom edge.
YRect YGraphEditor::PlaceLabelBox(const YRect& plot, std::int32_t margin, YPoint position, YSize size, bool offsetX,
                                  bool offsetY) {
  // The margin is applied per axis and changes sign when the box flips, so the distance is kept on
  // either side.
  const std::int32_t dx = offsetX ? margin : 0;
  const std::int32_t dy = offsetY ? margin : 0;
  std::int32_t left = std::max(position.x, plot.left) + dx;
  if (left + size.width > plot.right) left = std::max(plot.left, std::min(position.x, plot.right) - size.width - 1 - dx);
  std::int32_t top = std::max(position.y, plot.top) + dy;
  if (top + size.height > plot.bottom)
    top = std::max(plot.top, std::min(position.y, plot.bottom) - size.height - 1 - dy);
  return {left, top, left + size.width - 1, top + size.height - 1};
}

void YGraphEditor::DrawSelectionRect(YDrawer& drawer, const YRect& rect, std::int32_t colorIndex) {
  // The corners come from a drag that may run in any direction, so they are put in order first.
  const YRect ordered{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
                      std::max(rect.top, rect.bottom)};
  const std::uint32_t fill = drawer.GetStyleColor(colorIndex);
  // Filled at 50/256 of the style colour's alpha, so the graphs under the selection can still be
  // seen.
  drawer.FillRectangle(ordered, ColorWithAlpha(fill, ScaledAlpha(Alpha(fill), 50)), kPaintAlphaBlend);
  // The outline's colour is built from the index itself, as the stored pictures show.
  const std::uint32_t index = static_cast<std::uint32_t>(colorIndex);
  // The lowest byte of the index goes into red and the third into blue, with full alpha: index 4
  // gives 0xFF040000.
  const std::uint32_t outline = 0xFF000000 | (index & 0xFF) << 16 | ((index >> 8) & 0xFF) << 8 | ((index >> 16) & 0xFF);
  drawer.Rectangle(ordered, outline, kPaintAlphaBlend);
}
