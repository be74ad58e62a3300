// The band layer's picture: guide lines, width and dynamic-gain handles, selection rings, points or
// their images, the rubber band and the drag readout.
#include <algorithm>
#include <cmath>

#include "foundation/graphics/BandColors.h"
#include "foundation/graphics/ColorWithAlpha.h"
#include "foundation/threads/YLocker.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/editors/equalizer/YEqBandLayer.h"
#include "gui/editors/graph/YGraphEditor.h"
#include "gui/styles/StyleVocabulary.h"

namespace {

// Both style metrics act as alpha factors and are clamped to 0 … 255 before use, so a style value
// outside that range cannot spill into the colour channels.
constexpr std::int32_t kMetricPointAlpha = 41;
constexpr std::int32_t kMetricGuideAlpha = 42;
// A node always shows, so it can be found and grabbed: the least alpha of an enabled band's node
// (a disabled one keeps a fifth of it) and the brightness its colour takes without a style.
constexpr std::uint32_t kLeastNodeAlpha = 160;
constexpr std::uint32_t kUnstyledBandBrightness = 200;

// Rectangles that do not meet give a right edge left of the left one, or a bottom above the top,
// so users of the result test IsEmpty before drawing.
YRect Intersect(const YRect& a, const YRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// Palette entry i with its largest channel made `largest`; a black entry becomes grey.
std::uint32_t BandColor(std::int32_t index, std::uint32_t largest) {
  // The index wraps round, so bands past the end of the palette reuse its colours from the start.
  const YColor entry = BandColors()[static_cast<std::size_t>(index) % kBandColorCount];
  const std::uint32_t top = std::max({entry.r, entry.g, entry.b});
  // The ratio of the channels, and so the hue, is kept: 100, 50, 0 with largest 200 becomes 200,
  // 100, 0.
  const auto scale = [&](std::uint32_t channel) { return top == 0 ? largest : channel * largest / top; };
  return std::uint32_t(entry.a) << 24 | scale(entry.r) << 16 | scale(entry.g) << 8 | scale(entry.b);
}

// The drawer's clip narrowed for a scope.
class ClipScope {
 public:
  // The new clip is cut from the one in force, so a scope opened inside another can only narrow it
  // further. In Paint the layer's clip is therefore the overlap of LayerRect and FrameRect.
  ClipScope(YDrawer& target, const YRect& rect) : drawer(target), saved(target.GetClipRect()) {
    narrowed = Intersect(saved, rect);
    drawer.SetClipRect(narrowed);
  }
  // Runs on every way out, early returns included, so the drawer leaves with the clip it came
  // with. Nested scopes must end in reverse order, which block scoping ensures.
  ~ClipScope() { drawer.SetClipRect(saved); }
  // A copy would put the saved clip back a second time, at the wrong moment.
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;
  bool IsEmpty() const { return narrowed.IsEmpty(); }

 private:
  YDrawer& drawer;
  YRect saved;
  YRect narrowed;
};

// A handle: -1 left or above the point, 1 right or below, and its distance in pixels.
struct Handle {
  std::int32_t side;
  std::int32_t distance;
};

// Where the handles of a value n (0 … 1: a width, or a dynamic gain mapped from −24 … 24 dB) go,
// between near and far pixels from the point. Without the signed mode both sides at n's distance;
// with it, the sides the flags allow, or (both allowed) one handle on the side `rising` for n
// above the middle and on the other below it, both at near in the middle.
std::int32_t PlaceHandles(double n, bool signedMode, bool first, bool second, std::int32_t rising, std::int32_t near,
                          std::int32_t far, Handle (&out)[2]) {
  const std::int32_t travel = far - near;
  const auto distance = [](double pixels) { return static_cast<std::int32_t>(std::lround(pixels)); };
  // With near 10 and far 50, n = 0.25 gives 0.25 * 40 + 10 = 20 pixels.
  const std::int32_t d = distance(n * travel + near);
  if (!signedMode) {
    out[0] = {-1, d}, out[1] = {1, d};
    return 2;
  }
  // With one side allowed, n runs over its whole range on that side, so the middle has no special
  // meaning. With neither allowed the count is 0 and out stays unset; callers read only the first
  // count entries.
  if (!(first && second)) {
    std::int32_t count = 0;
    if (first) out[count++] = {-1, d};
    if (second) out[count++] = {1, d};
    return count;
  }
  // A tolerance rather than equality, since n may come from a division. This test must precede the
  // split below, which would give the middle to one side only.
  if (std::fabs(n - 0.5) < 0.001) {
    out[0] = {-1, near}, out[1] = {1, near};
    return 2;
  }
  if (n >= 0.5) {
    // Each half of the range covers the full travel: with near 10 and far 50, n = 0.75 gives 0.5 *
    // 40 + 10 = 30.
    out[0] = {rising, distance((n - 0.5) * 2 * travel + near)};
  } else {
    // Mirror of the case above: n = 0 lands at far, n = 0.25 at 50 - 20 = 30, and n just below 0.5
    // close to near, so the handle does not jump when n crosses the middle.
    out[0] = {-rising, distance(far - n * 2 * travel)};
  }
  return 1;
}

}  // namespace

// Draws from back to front: the bands inside the layer's clip, then the rubber band inside the
// wider frame clip, and last the hint text handed to the graph.
void YEqBandLayer::Paint(YDisplayElementOwner& owner, YDrawer& drawer) {
  if (bandAccess->GetBandCount() == 0) return;
  auto* graph = dynamic_cast<YGraphEditor*>(&owner);
  // The bands need the graph's rectangles, scaling and hint, so under any other kind of owner
  // nothing is drawn.
  if (graph == nullptr) return;
  ClipScope frame(drawer, graph->FrameRect);
  if (frame.IsEmpty()) return;
  const std::uint32_t elementColor = GetColor(drawer);
  const std::uint32_t alpha = elementColor >> 24;
  const std::int32_t m41 = drawer.GetStyleMetric(kMetricPointAlpha);
  // The metric scales the element's alpha: alpha 255 with metric 128 gives 256 * 128 >> 8 = 128.
  // The + 1 lets 255 with 255 stay 255.
  const std::uint32_t guideColor =
      ColorWithAlpha(elementColor, ((alpha + 1) * static_cast<std::uint32_t>(std::clamp(drawer.GetStyleMetric(kMetricGuideAlpha), 0, 255))) >> 8);
  const Metrics metrics = GetMetrics(owner);
  // Must be set before the bands are painted: PaintBand takes it as the radius of each point
  // without an image.
  ScaledPointRadius = owner.ScaleX(PointRadius);
  // Held to the end of the method, so bands, rubber band and readout are all drawn under the same
  // shared lock.
  YLocker locker = YLocker::Shared(DataLock);
  {
    ClipScope layer(drawer, graph->LayerRect);
    if (!layer.IsEmpty()) {
      // Counting down paints band 0 last, so where points overlap the lower index lies on top.
      for (std::int32_t i = bandAccess->GetBandCount() - 1; i >= 0; --i)
        PaintBand(*graph, drawer, i, elementColor, alpha, m41, guideColor, metrics);
    }
  }
  const PointerState& mouse = Pointers[0];
  // The rubber band is kept in graph units, so it can only be placed once both axes have a valid
  // mapping.
  if (mouse.rubberBand && MappingX.valid && MappingY.valid) {
    const auto pixel = [&](double x, double y) {
      // With start 0, 100 pixels per unit and origin 20, x = 1.5 lands on pixel 170.
      const double px = std::round((x - MappingX.start) * MappingX.pixelsPerUnit + MappingX.origin);
      const double py = std::round((y - MappingY.start) * MappingY.pixelsPerUnit + MappingY.origin);
      // Converting a double outside the integer's range is undefined, and a steep mapping can
      // produce one, hence the clamp before the cast.
      return YPoint{static_cast<std::int32_t>(std::clamp(px, -1e9, 1e9)),
                    static_cast<std::int32_t>(std::clamp(py, -1e9, 1e9))};
    };
    const YPoint a = pixel(RubberBand[0], RubberBand[1]);
    const YPoint b = pixel(RubberBand[2], RubberBand[3]);
    // The drag may run in any direction, so the corners are sorted first.
    const YRect box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    const std::uint32_t fill = drawer.GetStyleColor(3);
    // The fill keeps about a fifth of the style colour's alpha, so the bands stay visible through
    // it: 255 gives (255 * 50 + 50) >> 8 = 50.
    drawer.FillRectangle(box, ColorWithAlpha(fill, ((fill >> 24) * 50 + 50) >> 8), kPaintAlphaBlend);
    drawer.Rectangle(box, 0xFF030000, kPaintAlphaBlend);
  }
  if (mouse.IsDragging()) graph->SetHoverHint(MakeReadout(*graph, mouse), 0);
}

void YEqBandLayer::PaintBand(YGraphEditor& graph, YDrawer& drawer, std::int32_t index, std::uint32_t elementColor,
                             std::uint32_t alpha, std::int32_t m41, std::uint32_t guideColor, const Metrics& metrics) {
  // Enabled, Selected, Width and DynamicGain are reached through pointers in this struct, while
  // Type, Image and DynamicsOn are plain members.
  const YEqBandFields band = bandAccess->GetBandFields(index);
  YSize shown{16, 16};
  std::int32_t r = ScaledPointRadius;
  const YBitmap* image = band.Image;
  if (image != nullptr && image->GetWidth() > 0 && image->GetHeight() > 0) {
    // An image's own scale below 1 counts as 1.
    const std::int32_t density = std::max<std::int32_t>(1, image->GetPixelDensity());
    shown = {graph.ScaleX(image->GetWidth()) / density, graph.ScaleY(image->GetHeight()) / density};
    // From here on r is the node's half width, whether circle or image; the handle bars start at
    // it and the ring is sized from it.
    r = shown.width / 2;
  } else {
    // An image without area counts as none, so the band falls back to the circle.
    image = nullptr;
  }
  YPoint at;
  // A band without a pixel position draws nothing at all, neither guides nor handles.
  if (!BandPixel(index, true, at)) return;
  // Painting also moves the graph's MousePos to the point of the band being dragged.
  if (Pointers[0].draggedBand == index) graph.MousePos = at;

  // A drawer without a style answers 0 for every colour and metric, and a style may make the point
  // alpha 0: the node keeps its least alpha and, unstyled, a bright colour.
  const std::uint32_t shape = drawer.GetStyleColor(style::kColorShape);
  // The style's shape colour lends only its brightness: its largest channel, held to 50 … 200. A
  // shape of 0xFF8000 has 255 and so gives 200.
  const std::uint32_t largest =
      shape == 0 ? kUnstyledBandBrightness
                 : std::clamp<std::uint32_t>(std::max({(shape >> 16) & 0xFF, (shape >> 8) & 0xFF, shape & 0xFF}), 50, 200);
  std::uint32_t color = BandColor(index, largest);
  std::uint32_t entryAlpha = color >> 24;
  // A palette entry with alpha 0 means the band takes the element's own colour and alpha instead.
  if (entryAlpha == 0) {
    color = elementColor;
    entryAlpha = alpha;
  }
  const std::uint32_t least = *band.Enabled ? kLeastNodeAlpha : kLeastNodeAlpha / 5;
  // For a disabled band 255 becomes 255 * 51 / 256 = 50, above its floor of 160 / 5 = 32.
  const std::uint32_t a = std::max(*band.Enabled ? alpha : alpha * 51 / 256, least);
  // The floor is applied again because the metric can pull the alpha below it: with entry and a at
  // 255, a metric of 127 gives 127, which is raised to 160 for an enabled band.
  const std::uint32_t finalAlpha =
      std::max(((entryAlpha + 1) * (a * static_cast<std::uint32_t>(std::clamp(m41, 0, 255) + 1) / 256)) >> 8, least);
  const std::uint32_t bandColor = ColorWithAlpha(color, finalAlpha);
  const std::int32_t bar = graph.ScaleX(3) / 2;
  const std::int32_t tick = graph.ScaleX(6) / 2;

  // A disabled band keeps its node and, if selected, its ring, but shows no guides or handles.
  if (*band.Enabled) {
    PaintGuideLines(drawer, graph.FrameRect, at, guideColor, bandColor);
    const auto horizontalHandle = [&](std::int32_t side, std::int32_t d) {
      // A bar from the point's edge to the handle, ending short of it, and a tick on the handle.
      const std::int32_t from = at.x + side * r;
      const std::int32_t to = at.x + side * (d - bar);
      // On the left side from lies right of to, so the ends are sorted. With at.x 100, r 8, d 30
      // and bar 1, side -1 gives a bar from 71 to 92 and a tick at 69 … 70.
      drawer.FillRectangle({std::min(from, to), at.y - bar, std::max(from, to), at.y + bar - 1}, bandColor,
                           kPaintAlphaBlend);
      const std::int32_t hx = at.x + side * d;
      drawer.FillRectangle({hx - bar, at.y - tick, hx + bar - 1, at.y + tick - 1}, bandColor, kPaintAlphaBlend);
    };
    const auto verticalHandle = [&](std::int32_t side, std::int32_t d) {
      const std::int32_t from = at.y + side * r;
      const std::int32_t to = at.y + side * (d - bar);
      drawer.FillRectangle({at.x - bar, std::min(from, to), at.x + bar - 1, std::max(from, to)}, bandColor,
                           kPaintAlphaBlend);
      const std::int32_t hy = at.y + side * d;
      drawer.FillRectangle({at.x - tick, hy - bar, at.x + tick - 1, hy + bar - 1}, bandColor, kPaintAlphaBlend);
    };
    Handle handles[2];
    if ((HandleFlags & kWidthHandles) != 0 && TypeHasWidth(band.Type)) {
      // Width is already 0 … 1, so it goes in unmapped. Rising is 1: in signed mode a width above
      // the middle shows on the right.
      const std::int32_t count = PlaceHandles(*band.Width, (HandleFlags & kSignedWidth) != 0,
                                              (HandleFlags & kLeftWidthHandle) != 0,
                                              (HandleFlags & kRightWidthHandle) != 0, 1, metrics.near, metrics.far, handles);
      for (std::int32_t k = 0; k < count; ++k) horizontalHandle(handles[k].side, handles[k].distance);
    }
    if ((HandleFlags & kDynamicHandles) != 0 && TypeHasGain(band.Type) && band.DynamicsOn) {
      // Maps decibels to 0 … 1 with 0 dB in the middle: 12 dB gives 0.75. Rising is -1 because y
      // grows downwards, so with both sides allowed a positive gain shows above the point.
      const std::int32_t count = PlaceHandles(*band.DynamicGain / 48 + 0.5, (HandleFlags & kSignedDynamicGain) != 0,
                                              (HandleFlags & kUpperDynamicHandle) != 0,
                                              (HandleFlags & kLowerDynamicHandle) != 0, -1, metrics.near, metrics.far,
                                              handles);
      for (std::int32_t k = 0; k < count; ++k) verticalHandle(handles[k].side, handles[k].distance);
    }
  }
  // The flag that colours the guides also switches the selection rings on. The ring is painted
  // before the node, so the node lies over its centre.
  if ((BehaviourFlags & kElementColouredGuides) != 0 && *band.Selected) {
    const std::int32_t ring = drawer.ScaleX(8) + r;
    const YAlphaMask& mask = GetRingMask(ring, r);
    drawer.AlphaMask({at.x - ring, at.y - ring, at.x + ring, at.y + ring}, mask, {0, 0},
                     ColorWithAlpha(bandColor, ((finalAlpha + 1) * 60) >> 8), kPaintAlphaBlend);
  }
  if (image == nullptr) {
    // The circle takes finalAlpha through bandColor, whereas images below are drawn with a, which
    // the point alpha metric does not touch.
    drawer.FillCircle(at, r, bandColor, kPaintAlphaBlend);
  } else if (shown.width == image->GetWidth() && shown.height == image->GetHeight()) {
    // The right and bottom edges are inclusive, hence the - 1: a 16 pixel image at x 100 covers 92
    // … 107. This branch is for images shown at their own size, which need no stretching.
    drawer.BitBlt({at.x - shown.width / 2, at.y - shown.height / 2, at.x - shown.width / 2 + shown.width - 1,
                   at.y - shown.height / 2 + shown.height - 1},
                  *image, {0, 0}, a, kPaintAlphaBlend);
  } else {
    drawer.StretchBltCentered(at, *image, shown, a, kPaintAlphaBlend);
  }
}

void YEqBandLayer::PaintGuideLines(YDrawer& drawer, const YRect& frame, YPoint at, std::uint32_t guideColor,
                                   std::uint32_t bandColor) {
  // One colour serves all four lines. Each line is one pixel thick and ends at the point's centre,
  // which the node painted afterwards covers.
  const std::uint32_t color = (BehaviourFlags & kElementColouredGuides) != 0 ? guideColor : bandColor;
  if ((BehaviourFlags & kGuideLeft) != 0) drawer.FillRectangle({frame.left, at.y, at.x, at.y}, color, kPaintAlphaBlend);
  if ((BehaviourFlags & kGuideRight) != 0)
    drawer.FillRectangle({at.x, at.y, frame.right, at.y}, color, kPaintAlphaBlend);
  if ((BehaviourFlags & kGuideTop) != 0) drawer.FillRectangle({at.x, frame.top, at.x, at.y}, color, kPaintAlphaBlend);
  if ((BehaviourFlags & kGuideBottom) != 0)
    drawer.FillRectangle({at.x, at.y, at.x, frame.bottom}, color, kPaintAlphaBlend);
}

// A grabbed handle comes first, width before dynamic gain, and shows its value alone; otherwise
// the dragged band gives its position and further lines. Without a valid index the text is empty.
YString YEqBandLayer::MakeReadout(YGraphEditor& graph, const PointerState& pointer) const {
  const auto bandFields = [&](std::int32_t index) { return bandAccess->GetBandFields(index); };
  if (pointer.widthHandleBand >= 0 && pointer.widthHandleBand < bandAccess->GetBandCount())
    return GetWidthText(*bandFields(pointer.widthHandleBand).Width);
  if (pointer.dynamicHandleBand >= 0 && pointer.dynamicHandleBand < bandAccess->GetBandCount())
    return GetDynamicGainText(*bandFields(pointer.dynamicHandleBand).DynamicGain);
  const std::int32_t index = pointer.draggedBand;
  if (index < 0 || index >= bandAccess->GetBandCount()) return YString();
  const YEqBandFields band = bandFields(index);
  YString text;
  // A Readout callback replaces only the position text; the width and gain lines are still added
  // after it.
  if (Readout) {
    text = Readout(*this, index);
  } else {
    const double xy[2] = {*band.X, *band.Y};
    text = graph.FormatReadout(graph, xy);
  }
  // These two conditions match those under which PaintBand shows the handles, so the text lists a
  // value only where the layer offers a handle for it.
  if ((HandleFlags & kWidthHandles) != 0 && TypeHasWidth(band.Type)) {
    text.Append(u'\n');
    text.Append(GetWidthText(*band.Width));
  }
  if ((HandleFlags & kDynamicHandles) != 0 && TypeHasGain(band.Type) && band.DynamicsOn) {
    text.Append(u'\n');
    text.Append(GetDynamicGainText(*band.DynamicGain));
  }
  return text;
}
