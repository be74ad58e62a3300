#include "gui/editors/modulators/YStepBarDisplay.h"

#include <algorithm>
#include <cmath>

#include "gui/controls/base/ParameterContextMenu.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/display/YDisplayElementOwner.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YClipScope.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/windows/CursorKinds.h"
#include "gui/windows/YInputEvent.h"
#include "modulation/generator/YSignalGenerator.h"

namespace {

double FromScreen(const YAxisMapping& mapping, double pixel) {
  return (pixel - mapping.origin) * mapping.inverseScale - mapping.offset;
}

std::int32_t Pixel(const YAxisMapping& mapping, double position) {
  return static_cast<std::int32_t>(std::lround(mapping.ToScreen(position)));
}

bool IsOwnPointer(const YInputEvent& event) {
  return event.touchSlot >= 0 && event.touchSlot < YStepBarDisplay::kPointers;
}

}  // namespace

YStepBarDisplay::YStepBarDisplay() {
  for (PointerState& state : PointerStates) state.LockedStep = -1;
}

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

double YStepBarDisplay::ToNormalised(double value) const {
  const double range = MaxValue - MinValue;
  return range != 0.0 ? (value - MinValue) / range : 0.0;
}

double YStepBarDisplay::ValueAt(double position) const {
  const double low = std::min(MinValue, MaxValue), high = std::max(MinValue, MaxValue);
  const double range = MaxValue - MinValue;
  double v = std::clamp(MinValue + position * range, low, high);
  // A range of nothing has no levels to snap to.
  if (Quantization >= 2 && range != 0.0) {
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
  return pixels / (end - start);
}

std::int32_t YStepBarDisplay::StepAt(YDisplayElementOwner& owner, YPoint point) const {
  const std::int32_t n = GetStepCount();
  if (n < 1) return -1;
  const Mapped mapped = Map(owner);
  const bool alongX = (StepFlags & kStepsAlongX) != 0;
  const double p = FromScreen(mapped.steps, alongX ? point.x : point.y);
  if (!std::isfinite(p)) return -1;
  // Left of the first step is over none.
  const double i = std::floor(n * p);
  return i >= 0.0 && i < n ? static_cast<std::int32_t>(i) : -1;
}

void YStepBarDisplay::SetStep(YDisplayElementOwner& owner, std::int32_t step, double value) {
  if (Generator != nullptr && SelectedType >= 0) Generator->Custom.StepTypes[step] = SelectedType;
  Values[step] = static_cast<double>(static_cast<float>(value));
  YStepChange change;
  change.display = this;
  change.step = step;
  Changed.ExecuteImmediately(change);
  owner.Invalidate();
}

void YStepBarDisplay::ResetStep(YDisplayElementOwner& owner, std::int32_t step) {
  if (step < 0 || step >= GetStepCount()) return;
  SetStep(owner, step, DefaultValue);
}

bool YStepBarDisplay::OnEvent(YDisplayElementOwner& owner, const YInputEvent& event) {
  if (!IsOwnPointer(event)) return false;
  PointerState& state = PointerStates[event.touchSlot];
  const YPoint origin = owner.GetOrigin();
  const YPoint point{event.x - origin.x, event.y - origin.y};
  switch (event.type) {
    case YInputEvent::kLeftDown:
      state.LeftDown = true;
      state.LockedStep = -1;
      Anchor = point;
      return OnMove(owner, event, point);
    case YInputEvent::kMouseMove:
      if (state.LeftDown) return OnMove(owner, event, point);
      return OnRightButton(owner, event, point);
    case YInputEvent::kLeftUp:
      if (!state.LeftDown) return false;
      state.LeftDown = false;
      return true;
    case YInputEvent::kRightDown:
      state.RightDown = true;
      return OnRightButton(owner, event, point);
    case YInputEvent::kRightDoubleClick:
      return OnRightButton(owner, event, point);
    case YInputEvent::kRightUp:
      if (!state.RightDown) return false;
      state.RightDown = false;
      return true;
    case YInputEvent::kFocusLost:
      for (PointerState& each : PointerStates) each = PointerState{false, false, -1};
      return false;
    default:
      return false;
  }
}

bool YStepBarDisplay::OnMove(YDisplayElementOwner& owner, const YInputEvent& event, YPoint point) {
  PointerState& state = PointerStates[event.touchSlot];
  const bool fine = event.Holds(YInputEvent::kControl);
  std::int32_t step = -1;
  if (fine) {
    if (state.LockedStep < 0) state.LockedStep = StepAt(owner, point);
    step = state.LockedStep;
  } else {
    step = StepAt(owner, point);
  }
  if (step < 0 || step >= GetStepCount()) return OnRightButton(owner, event, point);
  const bool alongX = (StepFlags & kStepsAlongX) != 0;
  double value = 0.0;
  if (fine) {
    // Pixels moved towards larger values.
    const std::int32_t d = alongX ? Anchor.y - point.y : point.x - Anchor.x;
    if (d == 0) return true;
    const double low = std::min(MinValue, MaxValue), high = std::max(MinValue, MaxValue);
    value = std::clamp(Values[step] + d * kFineStep * (MaxValue - MinValue), low, high);
    if (!(point == Anchor)) {
      YPoint warped = Anchor;
      // Touch and pen pointers are not warped.
      if (event.touchSlot > 0 || !owner.SetCursorPosition(warped)) warped = point;
      Anchor = warped;
    }
  } else {
    const Mapped mapped = Map(owner);
    const double q = FromScreen(mapped.values, alongX ? point.y : point.x);
    if (!std::isfinite(q)) return true;
    value = ValueAt(q);
  }
  SetStep(owner, step, value);
  return true;
}

bool YStepBarDisplay::OnRightButton(YDisplayElementOwner& owner, const YInputEvent& event, YPoint point) {
  if (!PointerStates[event.touchSlot].RightDown) return false;
  if (event.type != YInputEvent::kRightDown && event.type != YInputEvent::kRightDoubleClick &&
      event.type != YInputEvent::kMouseMove)
    return false;
  const std::int32_t step = StepAt(owner, point);
  if (step < 0) return true;
  const auto reset = [this, &owner, step] { ResetStep(owner, step); };
  if (auto* host = dynamic_cast<YControl*>(&owner)) {
    ParameterContextMenu::RunRightButton(*host, event.modifiers, reset);
  } else if (ParameterContextMenu::IsExactlyControl(event.modifiers)) {
    reset();
  }
  return true;
}

std::int32_t YStepBarDisplay::GetCursorShape(YDisplayElementOwner& owner, YPoint) {
  const PointerState& mouse = PointerStates[0];
  if (!mouse.LeftDown && !mouse.RightDown) return -1;
  const auto* host = dynamic_cast<const YControl*>(&owner);
  const bool fine = host != nullptr && (host->GetKeyModifiers() & YInputEvent::kControl) != 0;
  return fine ? kCursorHidden : kCursorPen;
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
  const std::int32_t base = Pixel(mapped.values, ToNormalised(DefaultValue));
  for (std::int32_t i = 0; i < n; ++i) {
    std::uint32_t alpha = shared;
    if ((StepFlags & kSharedAlpha) == 0) alpha = ((shared + 1) * (i % 2 == 0 ? 100 : 80)) >> 8;
    std::int32_t from = Pixel(mapped.steps, static_cast<double>(i) / n);
    std::int32_t to = Pixel(mapped.steps, static_cast<double>(i + 1) / n);
    if (from > to) std::swap(from, to);
    // Neighbours share no pixel: a bar ends where the next begins.
    to = std::max(from, to - 1);
    if (to - from + 1 > 2) {
      ++from;
      --to;
    }
    const double v = std::isfinite(Values[i]) ? Values[i] : DefaultValue;
    const std::int32_t level = Pixel(mapped.values, ToNormalised(v));
    const std::int32_t low = std::min(base, level), high = std::max(base, level);
    const YRect bar = alongX ? YRect{from, low, to, high} : YRect{low, from, high, to};
    drawer.FillRectangle(bar, (colour & 0x00FFFFFFu) | (std::min<std::uint32_t>(alpha, 255u) << 24), kPaintAlphaBlend);
  }
}
