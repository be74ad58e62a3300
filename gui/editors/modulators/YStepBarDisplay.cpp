/*
 * Draws a step sequence as bars and turns pointer positions into steps and values. Map swaps the
 * plot's two axes when the steps run vertically, so painting and hit testing share one set of
 * formulas in step and value coordinates. BarAt finds the step, ValueAtPoint goes through ValueAt
 * for clamping and snapping, and SetBar writes the result into the caller's array before reporting
 * it. Nothing is drawn or hit until both Values and Count are bound.
 */
#include "gui/editors/modulators/YStepBarDisplay.h"

#include <algorithm>
#include <cmath>

#include "gui/controls/display/YDisplayElementOwner.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YClipScope.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "modulation/generator/YSignalGenerator.h"

// A step the display edits has its type in the generator's lists.
static_assert(YStepBarDisplay::kMaxSteps <= YSignalGenerator::kMaxSteps);

YStepBarDisplay::YStepBarDisplay() { MinValue = -1.0; }

std::int32_t YStepBarDisplay::GetStepCount() const {
  if (Values == nullptr || Count == nullptr) return 0;
  return std::clamp(*Count, 0, kMaxSteps);
}

YStepBarDisplay::Mapped YStepBarDisplay::Map(YDisplayElementOwner& owner) const {
  Mapped mapped;
  YAxisMapping x, y;
  MapOntoPlot(owner, 0.0, 1.0, 0.0, 1.0, mapped.plot, x, y);
  const bool alongX = (StepFlags & kStepsAlongX) != 0;
  mapped.steps = alongX ? x : y;
  mapped.values = alongX ? y : x;
  return mapped;
}

double YStepBarDisplay::ValueAt(double position) const {
  // The range may run backwards, with MinValue above MaxValue, while std::clamp needs its bounds
  // in order.
  const double low = std::min(MinValue, MaxValue), high = std::max(MinValue, MaxValue);
  const double range = MaxValue - MinValue;
  double v = std::clamp(MinValue + position * range, low, high);
  // A range of nothing has no levels to snap to.
  if (Quantization >= 2 && range != 0.0) {
    // Snaps to the nearest of Quantization evenly spaced levels, both ends included. With -1 to 1
    // and 5 levels, 0.2 gives 2.4, so k is 2 and the value 0.
    const double k = std::nearbyint((v - MinValue) * (Quantization - 1) / range);
    v = std::clamp(MinValue + k * range / (Quantization - 1), low, high);
  }
  return v;
}

double YStepBarDisplay::StepPixels(YDisplayElementOwner& owner, const Mapped& mapped) const {
  const bool alongX = (StepFlags & kStepsAlongX) != 0;
  const std::int32_t pixels =
      alongX ? mapped.plot.right - mapped.plot.left + 1 : mapped.plot.bottom - mapped.plot.top + 1;
  double start = 0.0, end = 1.0;
  const bool follows = (Flags & (alongX ? kFollowsHorizontalView : kFollowsVerticalView)) != 0;
  if (follows) {
    if (alongX) {
      owner.GetHorizontalView(start, end);
    } else {
      owner.GetVerticalView(start, end);
    }
  }
  // A zoomed view stretches the axis: 400 plot pixels showing 0.25 to 0.75 make 800 for the whole.
  return pixels / (end - start);
}

std::int32_t YStepBarDisplay::BarAt(YDisplayElementOwner& owner, YPoint point) const {
  const std::int32_t n = GetStepCount();
  if (n < 1) return -1;
  const Mapped mapped = Map(owner);
  const bool alongX = (StepFlags & kStepsAlongX) != 0;
  const double p = mapped.steps.FromScreen(alongX ? point.x : point.y);
  if (!std::isfinite(p)) return -1;
  // Left of the first step is over none.
  const double i = std::floor(n * p);
  // floor keeps -0.08 at -1, where a plain cast would give step 0; the far edge, p = 1, yields n
  // and is no step either.
  return i >= 0.0 && i < n ? static_cast<std::int32_t>(i) : -1;
}

void YStepBarDisplay::SetBar(YDisplayElementOwner& owner, std::int32_t step, double value) {
  // The type is stored before TellChange, so a handler finds both type and value in place.
  if (Generator != nullptr && SelectedType >= 0) Generator->Custom.StepTypes[step] = SelectedType;
  Values[step] = static_cast<double>(static_cast<float>(value));
  TellChange(owner, step);
}

double YStepBarDisplay::ValueAtPoint(YDisplayElementOwner& owner, YPoint point) const {
  const Mapped mapped = Map(owner);
  const bool alongX = (StepFlags & kStepsAlongX) != 0;
  const double q = mapped.values.FromScreen(alongX ? point.y : point.x);
  return std::isfinite(q) ? ValueAt(q) : q;
}

std::int32_t YStepBarDisplay::FineDistance(YPoint point) const {
  // Screen y grows downwards, so the difference is turned round to make an upward drag positive.
  return (StepFlags & kStepsAlongX) != 0 ? Anchor.y - point.y : point.x - Anchor.x;
}

void YStepBarDisplay::Paint(YDisplayElementOwner& owner, YDrawer& drawer) {
  const std::int32_t n = GetStepCount();
  if (n <= 0) return;
  const Mapped mapped = Map(owner);
  // A step narrower than a pixel: no bars at all.
  if (!(StepPixels(owner, mapped) / n >= 1.0)) return;
  YClipScope clip(drawer, mapped.plot);
  if (clip.IsEmpty() || mapped.plot.IsEmpty()) return;
  const std::uint32_t colour = drawer.GetStyleColor(BarColour);
  const std::uint32_t a = colour >> 24;
  const std::uint32_t shared = ((a + 1) * BarAlpha) >> 8;
  const bool alongX = (StepFlags & kStepsAlongX) != 0;
  const std::int32_t base = mapped.values.ToPixel(ToNormalised(DefaultValue));
  for (std::int32_t i = 0; i < n; ++i) {
    std::uint32_t alpha = shared;
    // Without kSharedAlpha neighbours alternate: a shared alpha of 220 becomes 86 for even steps
    // and 69 for odd ones.
    if ((StepFlags & kSharedAlpha) == 0) alpha = ((shared + 1) * (i % 2 == 0 ? 100 : 80)) >> 8;
    std::int32_t from = mapped.steps.ToPixel(static_cast<double>(i) / n);
    std::int32_t to = mapped.steps.ToPixel(static_cast<double>(i + 1) / n);
    if (from > to) std::swap(from, to);
    // Neighbours share no pixel: a bar ends where the next begins.
    to = std::max(from, to - 1);
    // Bars wider than two pixels give up one at each side as a gap; 10 to 19 shrinks to 11 to 18.
    if (to - from + 1 > 2) {
      ++from;
      --to;
    }
    const double v = std::isfinite(Values[i]) ? Values[i] : DefaultValue;
    const std::int32_t level = mapped.values.ToPixel(ToNormalised(v));
    const std::int32_t low = std::min(base, level), high = std::max(base, level);
    const YRect bar = alongX ? YRect{from, low, to, high} : YRect{low, from, high, to};
    drawer.FillRectangle(bar, (colour & 0x00FFFFFFu) | (std::min<std::uint32_t>(alpha, 255u) << 24), kPaintAlphaBlend);
  }
}
