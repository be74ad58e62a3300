/*
 * Turns clicks into states of a skinned knob and decides which pixels count as clicked. OnEvent
 * converts the pointer to control coordinates and splits on the inherited frameCount: up to one
 * frame toggles, two or more choose a state. Clicks that pick a state go through Change, while
 * resets go to the value directly. Presses that miss the image or the click areas go to PassOn,
 * which offers them to an overlapping sibling. Painting is the knob's, except in rectangle mode.
 */
#include "gui/binding/skinned/YSkinnedSwitch.h"

#include <algorithm>
#include <cmath>

#include "gui/binding/skinned/SkinnedAttributes.h"
#include "gui/binding/skinned/SkinnedPainting.h"
#include "gui/controls/base/ExecuteOnChange.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/windows/CursorKinds.h"
#include "gui/windows/YInputEvent.h"
#include "storage/tree/YXMLItem.h"
#include "values/YValue.h"

using namespace skinned;

namespace {

bool ControlAlone(const YInputEvent& event) {
  return (event.modifiers & (YInputEvent::kControl | YInputEvent::kAlt | YInputEvent::kShift)) ==
         YInputEvent::kControl;
}

bool Inside(const YRect& rect, YPoint point) {
  return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

}  // namespace

YSkinnedSwitch::YSkinnedSwitch(YControl* parent, const YString& name, YValue* value, bool ownsValue)
    : YSkinnedKnob(parent, name, value, ownsValue) {}

std::int32_t YSkinnedSwitch::GetPlainLookKind() const {
  return frameCount >= 3 ? kPlainChoiceLookKind : kPlainToggleLookKind;
}

void YSkinnedSwitch::ReadTemplate(YXMLItem& node, YImageRepository& images) {
  // Goes first, since the code below uses the inherited plainLook, frameCount and normalImages.
  YSkinnedKnob::ReadTemplate(node, images);
  if (!plainLook) {
    // Frames are stacked from top to bottom: an image 120 high with 4 frames gives 30. A frame
    // count of 0 divides by 1.
    const std::int32_t defaultHeight = LargestSize(normalImages).height / std::max(1, frameCount);
    const std::int32_t height = ReadIntAttribute(node, "height", 0);
    frameHeight = height > 0 ? height : defaultHeight;
    SetSize({GetSize().width, frameHeight});
    if (node.HasAttribute("size")) {
      const YPoint size = ParsePair(node.GetAttribute().AsString());
      SetSize({size.x, size.y});
    }
  }
  rectangleMode = ReadIntAttribute(node, "rectenable", 0) != 0;
  if (rectangleMode) {
    // An absent colour reads as the empty text: opaque black.
    rectangleOff.color = ReadColorAttribute(node, "rectcolor0", 0xFF000000u);
    rectangleOn.color = ReadColorAttribute(node, "rectcolor1", 0xFF000000u);
    rectangleOff.fill = std::uint8_t(ReadIntAttribute(node, "rectfilled0", 255));
    rectangleOn.fill = std::uint8_t(ReadIntAttribute(node, "rectfilled1", 255));
    rectangleRadius = ReadIntAttribute(node, "rectround", 0);
  }
  font.ReadDefinition(node);
  spacing = ReadIntAttribute(node, "spacing", 0);
  blend = ReadIntAttribute(node, "blend", 0) != 0;
  clickSwitch = ReadIntAttribute(node, "clickswitch", 1) != 0;
  arrows = ReadIntAttribute(node, "arrows", 0) != 0;
  vertical = ReadIntAttribute(node, "vertical", 0) != 0;
  bitmapAlpha = std::uint8_t(ReadIntAttribute(node, "bitmapalpha", 255));
  rectangleOff.alpha = std::uint8_t(ReadIntAttribute(node, "alpha0", 255));
  rectangleOn.alpha = std::uint8_t(ReadIntAttribute(node, "alpha1", 255));
  minimumClickAlpha = std::uint8_t(ReadIntAttribute(node, "minclickalpha", 0));
  const YString itemName = YString::Literal("item");
  for (YXMLItem* item = node.GetFirstSubItem(); item != nullptr; item = item->GetNext()) {
    if (item->GetName().CompareNoCase(itemName) != 0) continue;
    ClickArea area;
    area.value = item->GetRequiredAttribute("value").AsDouble();
    const YPoint position = ParsePair(item->GetRequiredAttribute("pos").AsString());
    const YPoint size = ParsePair(item->GetRequiredAttribute("size").AsString());
    // Edges are inclusive: position 10, 20 and size 30 x 40 give 10, 20 to 39, 59.
    area.rect = {position.x, position.y, position.x + size.x - 1, position.y + size.y - 1};
    clickAreas.push_back(area);
  }
  if (plainLook) SetControlType(GetPlainLookKind());
}

bool YSkinnedSwitch::HitTest(YPoint point) {
  const YSize size = GetEffectiveSize();
  // A switch of no size has nothing to hit.
  if (size.width <= 0 || size.height <= 0) return false;
  // Without an alpha limit, or without pixels to read, the whole rectangle counts as hit, so the
  // switch stays clickable.
  if (minimumClickAlpha == 0 || rectangleMode || normalImages.GetCount() == 0) return true;
  YBitmap* image = normalImages.GetForSize(size.width, false);
  if (image == nullptr || image->GetWidth() <= 0 || image->GetHeight() <= 0 || image->GetPixels() == nullptr) {
    return true;
  }
  const std::int32_t count = frameCount;
  const std::int32_t imageWidth = image->GetWidth();
  const std::int32_t imageHeight = image->GetHeight();
  const std::int32_t frame = imageHeight / std::max(1, count);
  std::int32_t px = RoundToInt(double(imageWidth - 1) * point.x / size.width);
  // With two or more frames the second is sampled whatever the state, so the clickable shape does
  // not change with it. For a 40 x 80 image with 2 frames on a 40 x 40 switch, point 10, 10 reads
  // pixel 10, 50.
  std::int32_t py = RoundToInt(double(frame - 1) * point.y / size.height) + (count >= 2 ? frame : 0);
  px = std::clamp(px, 0, imageWidth - 1);
  py = std::clamp(py, 0, imageHeight - 1);
  const std::uint32_t pixel = image->GetPixels()[std::int64_t(py) * imageWidth + px];
  return (pixel >> 24) >= minimumClickAlpha;
}

// Areas are kept in unscaled template coordinates, so the point is divided by the scale. The first
// match in node order wins. Negative area values become 0, since -1 is the answer for a miss.
double YSkinnedSwitch::ClickAreaValue(YPoint point) const {
  const YPoint unscaled{RoundToInt(point.x / scaleX), RoundToInt(point.y / scaleY)};
  for (const ClickArea& area : clickAreas) {
    if (Inside(area.rect, unscaled)) return std::max(0.0, area.value);
  }
  return -1.0;
}

std::int32_t YSkinnedSwitch::CurrentIndex() const {
  const double normalized = GetValue()->GetNormalized();
  // A NaN value counts as 0, since it cannot be rounded to an index. With 4 frames, 0.66 gives 3 *
  // 0.66 = 1.98, so index 2.
  return std::clamp(RoundToInt((frameCount - 1) * (std::isnan(normalized) ? 0.0 : normalized)), 0,
                    std::max(0, frameCount - 1));
}

void YSkinnedSwitch::Change(double position, bool mayFireSwitchedOn) {
  const double clamped = std::clamp(position, 0.0, 1.0);
  GetValue()->SetNormalized(clamped);
  ExecuteOnChange(*this);
  // Judges the position asked for and not the state before, so a click from one state above 0.5 to
  // another above it fires again.
  if (mayFireSwitchedOn && clamped > 0.5) Fire(switchedOn);
}

std::int32_t YSkinnedSwitch::PassOn(YInputEvent* event, YPoint point) {
  YControl* parent = GetParent();
  // The forwarded mark lets an event be passed on only once; without it two overlapping switches
  // could hand it back and forth.
  if (parent != nullptr && event->forwarded == 0) {
    const YPoint inParent{point.x + GetPosition().x, point.y + GetPosition().y};
    const std::vector<YControl*>& siblings = parent->GetChildren();
    // Topmost first: the last painted lies on top.
    for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
      YControl* sibling = *it;
      if (sibling == this || !sibling->IsEnabledInTree() || !sibling->IsVisibleInTree()) continue;
      const YPoint at = sibling->GetPosition();
      const YSize size = sibling->GetEffectiveSize();
      if (!Inside({at.x, at.y, at.x + size.width - 1, at.y + size.height - 1}, inParent)) continue;
      event->forwarded = 1;
      return sibling->SendEvent(event, false);
    }
  }
  return YControl::OnEvent(event);
}

std::int32_t YSkinnedSwitch::OnToggleEvent(YInputEvent* event, YPoint point) {
  switch (event->type) {
    case YInputEvent::kLeftDown:
      if (!HitTest(point)) return PassOn(event, point);
      // A value of exactly 0.5 counts as on and goes to 0.
      Change(GetValue()->GetNormalized() >= 0.5 ? 0.0 : 1.0, true);
      return 1;
    case YInputEvent::kRightDown:
      if (ControlAlone(*event)) {
        // This bypasses Change, so a reset runs the change callback but does not fire switchedOn.
        GetValue()->SetDefault();
        ExecuteOnChange(*this);
      }
      return 1;
    case YInputEvent::kLeftUp: return 1;
    default: return YControl::OnEvent(event);
  }
}

std::int32_t YSkinnedSwitch::OnStatesEvent(YInputEvent* event, YPoint point) {
  const std::int32_t count = frameCount;
  // OnEvent comes here only with two or more frames, so steps is at least 1 and can be divided by.
  const double steps = double(count - 1);
  if (event->type == YInputEvent::kLeftDown) {
    std::int32_t index = 0;
    if (!clickAreas.empty()) {
      const double value = ClickAreaValue(point);
      // A press outside every area changes nothing.
      if (value < 0.0) return PassOn(event, point);
      // An area's value is a state index: 2 with 4 states sets 2 / 3. Change clamps larger ones to
      // 1.
      Change(value / steps, true);
      return 1;
    }
    if (!clickSwitch && !arrows) {
      const YSize size = GetEffectiveSize();
      const double offset = vertical ? point.y : point.x;
      const double length = std::max(1, vertical ? size.height : size.width);
      const double fraction = std::clamp(offset / length, 0.0, 1.0);
      // With 4 states over 100 pixels, offset 60 gives 0.6 * 4 = 2.4, so state 2. The minimum
      // catches a fraction of 1, which would give state 4.
      index = std::min(std::int32_t(count * fraction), count - 1);
    } else if (arrows) {
      const bool back = point.x < GetEffectiveSize().width / 2.0;
      // Adding count - 1 steps back without going negative: from state 0 of 4 it gives 3 % 4 = 3.
      index = (CurrentIndex() + (back ? count - 1 : 1)) % count;
    } else {
      if (!HitTest(point)) return PassOn(event, point);
      index = (CurrentIndex() + 1) % count;
    }
    Change(index / steps, true);
    return 1;
  }
  if (event->type == YInputEvent::kRightUp) {
    // Stepping back belongs to plain cycling alone, and it does not fire switchedOn.
    if (!arrows && clickSwitch && clickAreas.empty()) {
      Change(((CurrentIndex() + count - 1) % count) / steps, false);
      return 1;
    }
    // Exactly one of the two must hold: where a plain right click resets, Ctrl alone does not, and
    // the other way round.
    if (RightClickResetsValue() != ControlAlone(*event)) {
      GetValue()->SetDefault();
      ExecuteOnChange(*this);
      return 1;
    }
  }
  return YControl::OnEvent(event);
}

std::int32_t YSkinnedSwitch::OnEvent(YInputEvent* event) {
  const YPoint origin = GetWindowPosition();
  const YPoint point{event->x - origin.x, event->y - origin.y};
  if (GetValue() == nullptr) {
    if (event->type == YInputEvent::kLeftDown || event->type == YInputEvent::kRightDown) return 1;
    return YControl::OnEvent(event);
  }
  return frameCount <= 1 ? OnToggleEvent(event, point) : OnStatesEvent(event, point);
}

std::int32_t YSkinnedSwitch::GetCursorShape(YPoint point) {
  if (!HitTest(point)) return -1;
  if (clickAreas.empty() || ContainsInArea(point)) return kCursorHand;
  return YControl::GetCursorShape(point);
}

bool YSkinnedSwitch::PaintBackground(YDrawer& drawer) {
  if (!rectangleMode || plainLook) return YSkinnedKnob::PaintBackground(drawer);
  PaintRectangles(drawer);
  return false;
}

void YSkinnedSwitch::PaintRectangles(YDrawer& drawer) {
  const std::int32_t count = frameCount;
  if (count <= 0) return;
  const YSize size = GetEffectiveSize();
  const double value = GetFraction();
  const std::int32_t active = RoundToInt((count - 1) * value);
  const std::int32_t gap = RoundToInt(spacing * scaleX);
  // One gap is added so that each cell can end in one: 100 pixels, a gap of 4 and 4 states give
  // 104, cells of 26, and rectangles from 0 to 21 up to 78 to 99.
  const std::int64_t length = std::int64_t(vertical ? size.height : size.width) + gap;
  const std::int32_t radius = RoundToInt(rectangleRadius * scaleX);
  for (std::int32_t i = 0; i < count; ++i) {
    const bool lit = count == 1 ? value >= 0.5 : i == active;
    YRect rect{0, 0, size.width - 1, size.height - 1};
    if (count >= 2) {
      const std::int32_t from = std::int32_t(i * length / count);
      const std::int32_t to = std::int32_t((i + 1) * length / count - gap - 1);
      (vertical ? rect.top : rect.left) = from;
      (vertical ? rect.bottom : rect.right) = to;
    }
    const RectangleLook& look = lit ? rectangleOn : rectangleOff;
    const std::uint32_t fill = look.fill;
    // Adding 1 before the division by 256 keeps full alpha full: 256 * 255 / 256 = 255.
    const std::uint32_t outline = (((look.color >> 24) + 1) * look.alpha) / 256;
    const std::uint32_t rgb = look.color & 0x00FFFFFFu;
    if (fill != 0) drawer.FillRoundRectangle(rect, radius, rgb | (((outline + 1) * fill) / 256) << 24, 1);
    if (fill != 255) drawer.RoundRectangle(rect, radius, rgb | outline << 24, 1);
  }
}
