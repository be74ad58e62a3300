/*
 * Reads a slider from a skin node, turns left drags into value changes and paints the result in
 * layers. ReadTemplate settles how it runs: along a straight track, along a path through three
 * points, or in the style's own look when the named handle image did not load. The handle's place
 * is not stored; GetHandleRect works it out from the value when asked. A followed drag divides by
 * the same GetTravel that places the handle, which keeps the handle under the pointer. Following
 * lasts from a left press until EndDrag or a middle press.
 */
#include "gui/binding/skinned/YSkinnedSlider.h"

#include <algorithm>
#include <cmath>

#include "foundation/system/YException.h"
#include "gui/binding/skinned/SkinnedAttributes.h"
#include "gui/binding/skinned/SkinnedPainting.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/windows/CursorKinds.h"
#include "gui/windows/YInputEvent.h"
#include "plugin/parameters/YParameter.h"
#include "storage/tree/YXMLItem.h"
#include "values/YValue.h"

using namespace skinned;

namespace {

YPointF ToPointF(YPoint point) { return {double(point.x), double(point.y)}; }

}  // namespace

YSkinnedSlider::YSkinnedSlider(YControl* parent, const YString& name, YParameter* parameter)
    : YValueControl(parent, name, parameter != nullptr ? parameter->GetValue() : nullptr, false) {
  SetControlType(style::kLookNoBackground);
  SetDragFlag(kSlowCoarseSpeed, true);
}

void YSkinnedSlider::ReadImages(YXMLItem& node, YImageRepository& repository, const YImageAdjustment& handle,
                                const YImageAdjustment& background, bool& handleMissing) {
  struct Source {
    const char* name;
    Layer layer;
    bool disabled;
    const YImageAdjustment* adjustment;
  };
  // Shadows share the handle's colour adjustment and highlights the background's, so each pair is
  // recoloured together.
  const Source sources[] = {{"image", kHandle, false, &handle},
                            {"imagedisabled", kHandle, true, &handle},
                            {"imageshadow", kShadow, false, &handle},
                            {"imageshadowdisabled", kShadow, true, &handle},
                            {"imagebg", kBackground, false, &background},
                            {"imagebgdisabled", kBackground, true, &background},
                            {"imagehighlight", kHighlight, false, &background},
                            {"imagehighlightdisabled", kHighlight, true, &background}};
  for (const Source& source : sources) {
    // HasAttribute also selects the attribute that GetAttribute without a name then reads, so no
    // other lookup on the node may come between the two.
    if (!node.HasAttribute(YHashedName(YString::Literal(source.name)))) continue;
    const YString imageName = node.GetAttribute().AsString();
    YImageSet& set = images[source.layer][source.disabled ? 1 : 0];
    set.AddNumberedImages(imageName, &repository, *source.adjustment, YString());
    // Only a named enabled handle that yields no image counts as missing. With an absent or empty
    // "image" the flag stays as it is, and ReadTemplate demands a size instead.
    if (source.layer == kHandle && !source.disabled && set.GetCount() == 0 && !imageName.IsEmpty()) {
      handleMissing = true;
    }
  }
}

void YSkinnedSlider::ReadTemplate(YXMLItem& node, YImageRepository& repository) {
  // Either colourisation child splits the adjustments; a missing one of the two adjusts nothing.
  YXMLItem* colorize = node.FindSubItem(YString::Literal("colorize"));
  YXMLItem* colorizeBackground = node.FindSubItem(YString::Literal("colorizebg"));
  const bool split = colorize != nullptr || colorizeBackground != nullptr;
  const YImageAdjustment handleAdjustment = ReadImageAdjustment(split ? colorize : &node);
  const YImageAdjustment backgroundAdjustment = ReadImageAdjustment(split ? colorizeBackground : &node);

  const bool hasSize = node.HasAttribute("size");
  YPoint size{0, 0};
  if (hasSize) {
    size = ParsePair(node.GetAttribute().AsString());
    SetSize({size.x, size.y});
  }
  // An explicit "vertical" wins. Otherwise the shape decides: 100 x 20 lies flat, while 20 x 100,
  // the square 20 x 20 and a node without a size stand upright.
  vertical = node.HasAttribute("vertical") ? node.GetAttribute().AsInt32() != 0 : !hasSize || size.y >= size.x;
  bool handleMissing = false;
  ReadImages(node, repository, handleAdjustment, backgroundAdjustment, handleMissing);
  const bool hasBackground = images[kBackground][0].GetCount() > 0;
  const bool hasHighlight = images[kHighlight][0].GetCount() > 0;
  if (hasBackground || hasHighlight) {
    backgroundSmaller = ReadSizeAttribute(node, "bgsmaller", YPoint{0, 0});
    backgroundShift = ReadSizeAttribute(node, "bgshift", YPoint{0, 0});
    border = ReadIntAttribute(node, "border", 0);
    backgroundCorner = ReadSizeAttribute(node, "bgcorner", YPoint{0, 0});
    start = ReadIntAttribute(node, "start", 0);
    if (hasHighlight) highlightAlpha = std::uint8_t(ReadIntAttribute(node, "highlightalpha", 255));
  }
  subPixel = ReadIntAttribute(node, "subpixel", 1) != 0;
  shadowAlpha = std::uint8_t(ReadIntAttribute(node, "shadowalpha", 128));
  disabledAlpha = std::uint8_t(ReadDisabledAlpha(node));
  bitmapAlpha = std::uint8_t(ReadIntAttribute(node, "bitmapalpha", 255));
  backgroundBitmapAlpha = std::uint8_t(ReadIntAttribute(node, "bitmapalphabg", 255));
  valueColor = ReadColorAttribute(node, "color", valueColor);
  backgroundColor = ReadColorAttribute(node, "colorbg", backgroundColor);

  const YSize handle = LargestSize(images[kHandle][0]);
  // A path needs an explicit size as well as "pos0". A missing second or third point falls back to
  // 0, 0.
  if (hasSize && node.HasAttribute("pos0")) {
    pathMode = true;
    positions[0] = ToPointF(ParsePair(node.GetAttribute().AsString()));
    positions[1] = ToPointF(ReadSizeAttribute(node, "pos1", YPoint{0, 0}));
    positions[2] = ToPointF(ReadSizeAttribute(node, "pos2", YPoint{0, 0}));
    handleHalfSize = {double(handle.width / 2), double(handle.height / 2)};
  }
  // Tested before the size, so that a handle that failed to load gives a 32 x 32 tracker and not
  // the exception below.
  if (handleMissing) {
    // The skin lacks the handle: the style's tracker stands in.
    plainLook = true;
    SetControlType(vertical ? style::kLookVTracker : style::kLookTracker);
    if (!hasSize) SetSize({32, 32});
  } else if (!hasSize) {
    vertical = node.HasAttribute("vertical") ? node.GetAttribute().AsInt32() != 0 : true;
    if (images[kHandle][0].GetCount() == 0) {
      throw YException(YString::Literal("Slider requires size if there are no images."), 0);
    }
    if (hasBackground) {
      SetSize(LargestSize(images[kBackground][0]));
    } else if (vertical) {
      SetSize({handle.width, node.GetRequiredAttribute("height").AsInt32()});
    } else {
      const std::int32_t width = node.HasAttribute("width") ? ParseLeadingInt32(node.GetAttribute().AsString()) : 0;
      SetSize({width, handle.height});
    }
  }
  SetDragFlag(kHorizontalDrag, node.HasAttribute("verticaldragging") && node.GetAttribute().AsInt32() == 0);
}

double YSkinnedSlider::GetHandleFraction() const {
  return GetValue() != nullptr ? ClampFraction(GetValue()->GetSteppedNormalized()) : 0.0;
}

double YSkinnedSlider::GetHandleLength() const {
  const YSize size = GetEffectiveSize();
  const YSize largest = LargestSize(images[kHandle][0]);
  // A 0 x 0 image (a failed decode) must not divide.
  const std::int64_t width = std::max(1, largest.width);
  const std::int64_t height = std::max(1, largest.height);
  // The image fills the track's thickness and keeps its proportions: 40 x 30 in an upright 20 x
  // 200 slider is 20 * 30 / 40 = 15 long. The product is taken in 64 bits so that large sizes do
  // not overflow.
  return vertical ? double(std::int64_t(size.width) * height / width) : double(std::int64_t(size.height) * width / height);
}

double YSkinnedSlider::GetTravel() const {
  if (pathMode || plainLook) return 0.0;
  const YSize size = GetEffectiveSize();
  // Rounded as in GetHandleRect, or the handle would not end exactly at its border. A 200 high
  // slider with a 15 long handle and a border of 5 leaves 200 - 15 - 10 = 175.
  const std::int32_t b = RoundToInt(border * (vertical ? scaleY : scaleX));
  return (vertical ? size.height : size.width) - GetHandleLength() - 2.0 * b;
}

YRectF YSkinnedSlider::GetHandleRect() const {
  const YSize size = GetEffectiveSize();
  const double v = GetHandleFraction();
  if (pathMode) {
    const YSize largest = LargestSize(images[kHandle][0]);
    // The value's lower half runs along the first segment, the upper half along the second: 0.25
    // gives t = 0.5, midway between points 0 and 1, and 0.75 gives t = 1.5, midway between points
    // 1 and 2.
    const double t = 2.0 * v;
    const auto along = [&](double YPointF::*axis) {
      return t > 1.0 ? positions[1].*axis * (2.0 - t) + positions[2].*axis * (t - 1.0)
                     : positions[0].*axis * (1.0 - t) + positions[1].*axis * t;
    };
    const double left = (along(&YPointF::x) - handleHalfSize.x) * scaleX;
    const double top = (along(&YPointF::y) - handleHalfSize.y) * scaleY;
    return {left, top, left + RoundToInt(largest.width * scaleX), top + RoundToInt(largest.height * scaleY)};
  }
  YRectF rect{0.0, 0.0, double(size.width - 1), double(size.height - 1)};
  const double length = GetHandleLength();
  const double travel = GetTravel();
  if (vertical) {
    const std::int32_t b = RoundToInt(border * scaleY);
    // Upright sliders count from the bottom. With height 200, border 5, length 15 and travel 175,
    // value 0 covers rows 180 to 194 and value 1 rows 5 to 19, so both ends keep 5 free rows.
    rect.bottom = size.height - 1 - (v * travel + b);
    rect.top = rect.bottom - length + 1;
  } else {
    const std::int32_t b = RoundToInt(border * scaleX);
    rect.left = v * travel + b;
    rect.right = rect.left + length - 1;
  }
  return rect;
}

// Anchors the drag at a pointer position and the unstepped value of that moment. Needs a value,
// which OnEvent checks before following starts.
void YSkinnedSlider::Follow(YPoint from) {
  followed.from = followed.at = from;
  followed.startValue = GetValue()->GetNormalized();
}

void YSkinnedSlider::FollowTo(YPoint point) {
  if (point.x == followed.at.x && point.y == followed.at.y) return;
  followed.at = point;
  // Measured from the anchor, not from the last move, so that stepping and rounding do not add up
  // over a drag. Upward is positive on an upright slider. With a travel of 175, a pull of 35
  // pixels from 0.5 gives 0.5 + 35 / 175 = 0.7.
  const double moved = vertical ? double(followed.from.y) - point.y : double(point.x) - followed.from.x;
  SetNormalized(followed.startValue + moved / GetTravel(), false);
}

std::int32_t YSkinnedSlider::OnEvent(YInputEvent* event) {
  const YPoint origin = GetWindowPosition();
  const YPoint point{event->x - origin.x, event->y - origin.y};
  switch (event->type) {
    case YInputEvent::kLeftDown:
    case YInputEvent::kLeftDoubleClick: {
      const std::int32_t result = YValueControl::OnEvent(event);
      // The coarse drag moves the handle with the pointer; Ctrl's fine drag stays in units.
      followed.on = IsDragging() && !event->Holds(YInputEvent::kControl) && GetValue() != nullptr && GetTravel() > 0.0;
      if (followed.on) Follow(point);
      return result;
    }
    case YInputEvent::kMiddleDown: followed.on = false; break;
    case YInputEvent::kMouseMove:
      // While following, moves are used up here and do not reach the base, or both would change
      // the value.
      if (!followed.on || !IsDragging()) break;
      FollowTo(point);
      return 1;
    case YInputEvent::kKeyDown: {
      const std::int32_t result = YValueControl::OnEvent(event);
      // Escape put the start back: the handle follows on from the pointer where it is.
      if (followed.on && IsDragging()) Follow(followed.at);
      return result;
    }
    default: break;
  }
  return YValueControl::OnEvent(event);
}

std::int32_t YSkinnedSlider::GetCursorShape(YPoint point) {
  if (followed.on && IsDragging()) return kCursorArrow;
  return YValueControl::GetCursorShape(point);
}

void YSkinnedSlider::EndDrag(const YInputEvent* event) {
  followed.on = false;
  YValueControl::EndDrag(event);
}

double YSkinnedSlider::PaintTrackImage(YDrawer& drawer, const YRect& track, std::int32_t width) {
  const ImageChoice choice = ChooseImages(images[kBackground][0], images[kBackground][1], IsEnabledInTree(), disabledAlpha);
  const std::uint32_t opacity = CombineAlpha(backgroundBitmapAlpha, choice.stateAlpha);
  // The enabled set gives the measure even when the disabled set is drawn, so the corners keep
  // their proportions when the slider is disabled.
  return PaintSlicedSkin(drawer, *choice.set, LargestSize(images[kBackground][0]), backgroundCorner, scaleX, width,
                         track, opacity);
}

// The image is laid out over the full track and clipped to the range, so a new value uncovers more
// or less of it and does not stretch it.
void YSkinnedSlider::PaintHighlightImage(YDrawer& drawer, const YRect& track, const YRect& range, std::int32_t width) {
  const ImageChoice choice = ChooseImages(images[kHighlight][0], images[kHighlight][1], IsEnabledInTree(), disabledAlpha);
  const YRect saved = drawer.GetClipRect();
  // Cut with the clip already in force, so the highlight stays within it. The early return comes
  // before the clip is changed and has nothing to restore.
  const YRect clip = Intersect(saved, range);
  if (clip.IsEmpty()) return;
  drawer.SetClipRect(clip);
  const std::uint32_t opacity = CombineAlpha(backgroundBitmapAlpha, CombineAlpha(choice.stateAlpha, highlightAlpha));
  PaintSlicedSkin(drawer, *choice.set, LargestSize(images[kHighlight][0]), backgroundCorner, scaleX, width, track,
                  opacity);
  drawer.SetClipRect(saved);
}

void YSkinnedSlider::PaintHandle(YDrawer& drawer) {
  const YRectF rect = GetHandleRect();
  const std::int32_t width = RoundToInt(rect.right - rect.left);
  const bool enabled = IsEnabledInTree();
  // alphaOf is a plain function pointer, which takes only lambdas without captures; hence the
  // slider is handed in as an argument.
  const auto blit = [&](Layer layer, std::uint32_t (*alphaOf)(const YSkinnedSlider&, std::uint32_t)) {
    if (images[layer][0].GetCount() == 0) return;
    const ImageChoice choice = ChooseImages(images[layer][0], images[layer][1], enabled, disabledAlpha);
    YBitmap* image = choice.set->GetForSize(width, true);
    if (image == nullptr) return;
    const YRect source{0, 0, image->GetWidth() - 1, image->GetHeight() - 1};
    const std::uint32_t opacity = alphaOf(*this, choice.stateAlpha);
    if (subPixel) {
      drawer.StretchBlt(rect, *image, source, opacity, 1);
    } else {
      drawer.StretchBlt(YRect{RoundToInt(rect.left), RoundToInt(rect.top), RoundToInt(rect.right),
                              RoundToInt(rect.bottom)},
                        *image, source, opacity, 1);
    }
  };
  blit(kShadow, [](const YSkinnedSlider& slider, std::uint32_t alpha) {
    return CombineAlpha(slider.bitmapAlpha, CombineAlpha(alpha, slider.shadowAlpha));
  });
  blit(kHandle, [](const YSkinnedSlider& slider, std::uint32_t alpha) { return CombineAlpha(slider.bitmapAlpha, alpha); });
}

bool YSkinnedSlider::PaintBackground(YDrawer& drawer) {
  if (plainLook) return YValueControl::PaintBackground(drawer);
  const YSize size = GetEffectiveSize();
  if (size.width <= 0 || size.height <= 0 || !IsVisibleInTree()) return false;
  // Without a value the highlight shows the lower half while the handle stays at 0.
  double v = 0.5;
  double o = 0.0;
  if (GetValue() != nullptr) {
    v = ClampFraction(GetValue()->GetSteppedNormalized());
    o = ClampFraction(GetValue()->GetCentreNormalized());
  }
  // The range runs between origin and value whichever is larger: origin 0.5 and value 0.3 give 0.3
  // to 0.5.
  const double high = std::max(v, o);
  const double low = std::min(v, o);
  const std::uint32_t stateAlpha = IsEnabledInTree() ? 255 : disabledAlpha;
  if ((backgroundColor >> 24) != 0) {
    drawer.FillRectangle({0, 0, size.width - 1, size.height - 1}, Dimmed(backgroundColor, stateAlpha), 1);
  }
  const std::int32_t cx = RoundToInt(backgroundSmaller.x * scaleX);
  const std::int32_t dx = RoundToInt(backgroundShift.x * scaleX);
  const std::int32_t cy = RoundToInt(backgroundSmaller.y * scaleY);
  const std::int32_t dy = RoundToInt(backgroundShift.y * scaleY);
  // Shrunk on both sides, then moved as a whole: a width of 100 with 4 off and a shift of 2 runs
  // from 4 + 2 = 6 to 99 - 4 + 2 = 97.
  const YRect track{cx + dx, cy + dy, size.width - 1 - cx + dx, size.height - 1 - cy + dy};
  double cornerFactor = 1.0;
  if (images[kBackground][0].GetCount() > 0) cornerFactor = PaintTrackImage(drawer, track, size.width);
  // The inset is scaled like the background's corners, so that image has to be painted first to
  // yield the factor; without one the factor is 1.
  const std::int32_t s = RoundToInt(start * cornerFactor);
  YRect range = track;
  if (vertical) {
    const std::int32_t length = track.bottom - 2 * s - track.top;
    range.top = track.bottom - s - RoundToInt(high * length);
    range.bottom = track.bottom - s - RoundToInt(low * length);
  } else {
    const std::int32_t length = track.right - 2 * s - track.left;
    range.left = track.left + s + RoundToInt(low * length);
    range.right = track.left + s + RoundToInt(high * length);
  }
  if ((valueColor >> 24) != 0) drawer.FillRectangle(range, Dimmed(valueColor, stateAlpha), 1);
  // Inclusive edges leave the range one pixel long even when value and origin agree, so the
  // highlight is skipped for differences under 0.001.
  if (images[kHighlight][0].GetCount() > 0 && std::fabs(v - o) >= 0.001) {
    PaintHighlightImage(drawer, track, range, size.width);
  }
  if (images[kHandle][0].GetCount() > 0) PaintHandle(drawer);
  return false;
}
