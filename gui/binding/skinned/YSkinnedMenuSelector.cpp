/*
 * Shows a list value's current item over a sliced image and turns clicks, wheel and keys into
 * steps, a cyclic move or the value menu. ReadTemplate fills the look and the zone sizes that hit
 * testing and the cursor share; lengths are kept unscaled and multiplied by scaleX or scaleY on
 * use. OnEvent sorts the input: ZoneAt turns a point into -1, 0 or 1, and a nonzero answer serves
 * directly as the step. In the plain look painting goes to YValueEditor and input to YControl.
 */
#include "gui/binding/skinned/YSkinnedMenuSelector.h"

#include <algorithm>
#include <cmath>

#include "foundation/graphics/ColorWithAlpha.h"
#include "gui/binding/skinned/SkinnedAttributes.h"
#include "gui/binding/skinned/SkinnedPainting.h"
#include "gui/controls/base/ExecuteOnChange.h"
#include "gui/controls/base/VirtualKeys.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/windows/CursorKinds.h"
#include "gui/windows/YInputEvent.h"
#include "plugin/parameters/YParameter.h"
#include "storage/tree/YXMLItem.h"
#include "values/YValue.h"

using namespace skinned;

namespace {

bool HoldsModifier(const YInputEvent& event) {
  return (event.modifiers & (YInputEvent::kControl | YInputEvent::kAlt | YInputEvent::kShift)) != 0;
}

}  // namespace

YSkinnedMenuSelector::YSkinnedMenuSelector(YControl* parent, const YString& name, YParameter* parameter)
    : YValueEditor(parent, name, parameter != nullptr ? parameter->GetValue() : nullptr, false, nullptr, false) {
  SetControlType(style::kLookNoBackground);
  // The value menu is the plain pop-up list of the items, never the grouped window.
  SetEditorFlag(kMultiColumnChooser, false);
}

// The size comes from one of three sources: the largest normal image, the optional "size" of the
// plain look, or a required "size" when no image is missing and none was loaded. The remaining
// attributes are read in all three cases.
void YSkinnedMenuSelector::ReadTemplate(YXMLItem& node, YImageRepository& images) {
  font.ReadDefinition(node);
  const YImageAdjustment adjustment = ReadImageAdjustment(&node);
  const bool missing = ReadImagePair(node, images, adjustment, skin.normal, skin.disabled);
  if (skin.HasImages()) {
    SetSize(LargestSize(skin.normal));
  } else if (missing) {
    // The skin lacks the image: the style's selector stands in.
    plainLook = true;
    SetControlType(style::kLookSelector);
    const YPoint size = ReadSizeAttribute(node, "size", YPoint{32, 32});
    SetSize({size.x, size.y});
  } else {
    const YPoint size = ParsePair(node.GetRequiredAttribute("size").AsString());
    SetSize({size.x, size.y});
  }
  backgroundColor = ReadColorAttribute(node, "colorbg", backgroundColor);
  skin.corner = ReadSizeAttribute(node, "corner", skin.corner);
  contentCorner = ReadSizeAttribute(node, "contentcorner", contentCorner);
  zoneWidth = ReadIntAttribute(node, "arrowwidth", 0);
  zoneHeight = ReadIntAttribute(node, "arrowheight", 0);
  disabledAlpha = std::uint8_t(ReadDisabledAlpha(node));
  skin.alpha = std::uint8_t(ReadIntAttribute(node, "bitmapalpha", 255));
  showArrows = ReadIntAttribute(node, "showarrows", 0) != 0;
  clickSwitch = ReadIntAttribute(node, "clickswitch", 0) != 0;
  hideCategory = ReadIntAttribute(node, "hidecategory", 0) != 0;
  // Arrow colours left out default to 0, whose alpha of 0 makes PaintArrows skip that part, so a
  // node can ask for outlined or filled arrows alone.
  if (showArrows) {
    arrowColor = ReadColorAttribute(node, "arrowcolor", 0);
    arrowFillColor = ReadColorAttribute(node, "arrowfillcolor", 0);
    arrowX = ReadIntAttribute(node, "arrowx", 0);
    arrowWidth = ReadIntAttribute(node, "arroww", 0);
    arrowHeight = ReadIntAttribute(node, "arrowh", 0);
  }
  skin.resize = ReadResize(node);
}

// Empty text, which a null value also gives, returns before the font's transformation, and
// PaintBackground relies on it to leave out text and arrows.
YString YSkinnedMenuSelector::GetShownText() const {
  YString text = GetValue() != nullptr ? GetValue()->GetText() : YString();
  if (text.IsEmpty()) return text;
  if (hideCategory) {
    // "Bass # Deep" has the separator at 4, so the 4 characters from 7 on remain: "Deep". Text
    // without the separator stays whole.
    const std::int32_t at = text.Find(YString::Literal(" # "));
    if (at >= 0) text = text.Mid(at + 3, text.GetLength() - at - 3);
  }
  return font.TransformText(text);
}

// Draws two mirrored triangles with their tips towards the ends. The scaled arrow height counts up
// and down from the middle row, so a triangle is about twice that high.
void YSkinnedMenuSelector::PaintArrows(YDrawer& drawer, YSize size, std::uint32_t stateAlpha) const {
  const std::int32_t r = (size.height - 1) / 2;
  const std::int32_t h = RoundToInt(arrowHeight * scaleY);
  const std::int32_t u = RoundToInt(arrowWidth * scaleX);
  const std::int32_t c = RoundToInt(arrowX * scaleX);
  const std::int32_t m = size.width - 1 - c;
  // Adding 1 before dividing by 256 keeps full alpha exact: 255 * 256 / 256 is 255, while a fill
  // alpha of 0 gives 255 * 1 / 256 = 0 and no fill.
  const std::uint32_t fillAlpha = (stateAlpha * ((arrowFillColor >> 24) + 1)) / 256;
  const std::uint32_t outlineAlpha = CombineAlpha(arrowColor >> 24, stateAlpha);
  const YPen outline{ColorWithAlpha(arrowColor, outlineAlpha), 1, 1};
  // With width 100, arrowx 5, arroww 4 and scale 1, the left tip is at 5 with its base at 9, and
  // the right tip at 94 with its base at 90.
  for (const auto& [tip, base] : {std::pair{c, c + u}, std::pair{m, m - u}}) {
    const YPoint a{tip, r};
    const YPoint b{base, r - h};
    const YPoint d{base, r + h};
    if (fillAlpha != 0) drawer.FillTriangle(a, b, d, ColorWithAlpha(arrowFillColor, fillAlpha), 1);
    if (outlineAlpha != 0) {
      drawer.Line(a, b, outline);
      drawer.Line(b, d, outline);
      drawer.Line(d, a, outline);
    }
  }
}

bool YSkinnedMenuSelector::PaintBackground(YDrawer& drawer) {
  if (plainLook) return YValueEditor::PaintBackground(drawer);
  const YSize size = GetEffectiveSize();
  if (size.width <= 0 || size.height <= 0 || !IsVisibleInTree()) return false;
  const bool enabled = IsEnabledInTree();
  const std::uint32_t stateAlpha = enabled ? 255 : disabledAlpha;
  // A background colour with alpha 0, the default, paints no rectangle under the image.
  if ((backgroundColor >> 24) != 0) {
    drawer.FillRectangle({0, 0, size.width - 1, size.height - 1}, Dimmed(backgroundColor, stateAlpha), 1);
  }
  skin.Paint(drawer, enabled, disabledAlpha, scaleX, size.width, {0, 0, size.width - 1, size.height - 1});
  // No item text: neither text nor arrows.
  const YString text = GetShownText();
  if (text.IsEmpty()) return false;
  font.PrepareFont(scaleX, scaleY);
  const std::uint32_t color = enabled ? font.color : Dimmed(font.color, disabledAlpha);
  // The content corner narrows the text box from both sides, while the font shift moves both edges
  // alike and keeps the width. Width 100, corner 10, shift 2 and factors of 1 give 12 to 91.
  const std::int32_t d = RoundToInt(contentCorner.x * scaleX * skin.resize);
  const std::int32_t gx = RoundToInt(font.shift.x * scaleX);
  const std::int32_t gy = RoundToInt(font.shift.y * scaleY);
  drawer.AlignedTextOut(&font.font, {d + gx, gy, size.width - 1 + gx - d, gy + size.height - 1}, text, font.layout,
                        color, 1);
  if (showArrows) PaintArrows(drawer, size, stateAlpha);
  return false;
}

// A positive "arrowheight" wins over "arrowwidth", the same test by which ZoneAt picks its axis;
// the two must stay in step.
std::int32_t YSkinnedMenuSelector::ZoneLength() const {
  return zoneHeight > 0 ? RoundToInt(zoneHeight * scaleY) : RoundToInt(zoneWidth * scaleX);
}

std::int32_t YSkinnedMenuSelector::ZoneAt(YPoint point) const {
  const YSize size = GetEffectiveSize();
  const bool upright = zoneHeight > 0;
  // Up the height the back zone is the bottom one.
  const std::int32_t d = upright ? size.height - point.y : point.x;
  const std::int32_t extent = upright ? size.height : size.width;
  const std::int32_t z = ZoneLength();
  // Both comparisons are strict: with extent 100 and zones of 20, 0 to 19 is back, 20 to 80 the
  // middle and 81 onwards forward. Zones of length 0 leave the whole control as the middle.
  return d < z ? -1 : d > extent - z ? 1 : 0;
}

// Needs a value; OnEvent has already turned away a null one.
void YSkinnedMenuSelector::SelectRelative(std::int32_t offset) {
  YValue* value = GetValue();
  const std::int32_t count = value->GetStepCount();
  // A normalized value that is not a number counts as the first item, since it could not be
  // rounded to an index.
  const double position = std::isnan(value->GetNormalized()) ? 0.0 : value->GetNormalized();
  const std::int64_t current = count >= 2 ? RoundToInt((count - 1) * position) : 0;
  const std::int64_t modulus = std::max(1, count);
  // The remainder of a negative number is negative in C++, hence the second addition: from item 0
  // of 5, offset -1 gives (-1 + 5) % 5 = 4. The modulus is at least 1, so a value without steps
  // does not divide by zero.
  const std::int64_t item = ((current + offset) % modulus + modulus) % modulus;
  value->SetIndex(std::int32_t(item));
  ExecuteOnChange(*this);
}

void YSkinnedMenuSelector::StepAndNotify(std::int32_t units) {
  GetValue()->Step(units, 0);
  ExecuteOnChange(*this);
}

bool YSkinnedMenuSelector::OpensMenuOnReturn() const { return GetValue() != nullptr && GetValue()->Discrete; }

std::int32_t YSkinnedMenuSelector::OnEvent(YInputEvent* event) {
  using namespace virtual_keys;
  // Input to the plain look, or without a value, takes the base control's path; the code below may
  // therefore use GetValue() unchecked.
  if (plainLook || GetValue() == nullptr) return YControl::OnEvent(event);
  const YPoint origin = GetWindowPosition();
  const YPoint point{event->x - origin.x, event->y - origin.y};
  switch (event->type) {
    case YInputEvent::kLeftDown:
    // A double click acts as one more press, so quick repeated clicks keep stepping.
    case YInputEvent::kLeftDoubleClick: {
      if (HoldsModifier(*event)) return YControl::OnEvent(event);
      if (clickSwitch) {
        SelectRelative(1);
        return 1;
      }
      const std::int32_t zone = ZoneAt(point);
      if (zone != 0) {
        StepAndNotify(zone);
      } else {
        ShowValueChooser();
      }
      return 1;
    }
    case YInputEvent::kRightDown:
      if (clickSwitch) {
        SelectRelative(-1);
      } else {
        ResetOrShowMenu(event);
      }
      return 1;
    case YInputEvent::kRightUp: return 1;
    case YInputEvent::kWheel: {
      if (HoldsModifier(*event)) return YControl::OnEvent(event);
      // Repaint and change handling run only when the value reports that the wheel step took
      // effect; the arrow keys below follow the same rule.
      if (GetValue()->WheelStep(4 * WheelNotches(event->wheelDelta))) {
        Actualise();
        ExecuteOnChange(*this);
      }
      return 1;
    }
    case YInputEvent::kKeyDown:
      if (event->key == kEnter) {
        // Enter opens the menu for discrete values only; for others the key is left to the base
        // control.
        if (!OpensMenuOnReturn()) return YControl::OnEvent(event);
        ShowValueChooser();
        return 1;
      }
      if (event->key == kUp || event->key == kDown) {
        if (GetValue()->Step(event->key == kUp ? 1 : -1, 0)) {
          Actualise();
          ExecuteOnChange(*this);
        }
        return 1;
      }
      return YControl::OnEvent(event);
    // The releases of keys handled above are consumed too, so the base control does not see half
    // of a key stroke. Enter repeats the test made on its press.
    case YInputEvent::kKeyUp:
      if (event->key == kUp || event->key == kDown) return 1;
      if (event->key == kEnter && OpensMenuOnReturn()) return 1;
      return YControl::OnEvent(event);
    default: return YControl::OnEvent(event);
  }
}

// The hand appears only over the stepping zones; the middle, or a selector without zones, answers
// 0.
std::int32_t YSkinnedMenuSelector::GetCursorShape(YPoint point) {
  return ZoneLength() <= 0 || ZoneAt(point) == 0 ? 0 : kCursorHand;
}
