/*
 * Edits two values at once as a point on a pad, using the base editor's value as X and its maximum
 * as Y. Positions run from normalized values through the optional Y inversion and the circle limit
 * to pixels inside the pad rectangle, which shrinks when labels stand outside it. Banks add
 * captions and colours around the pad, and their count also decides between a square and a
 * circular shape.
 */
#include "gui/controls/standard/YXYPad.h"

#include <algorithm>
#include <cmath>

#include "foundation/graphics/YColor.h"
#include "gui/controls/base/YControlFlags.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/drawing/fonts/YFontFace.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/styles/YStyle.h"
#include "storage/tree/YXMLItem.h"
#include "values/XYBankWeights.h"
#include "values/YValue.h"

namespace {

// Appended directly to the help items that need it, which is why those texts end in a space.
const char* const kHalfRule =
    "If the mouse cursor is in the lower/right half of the XY pad, only X value will be edited. If it is in the "
    "upper/left half, only Y value will be edited.";

}  // namespace

YXYPad::YXYPad(YControl* parent, const YString& name, const YString& xName, YValue* x, const YString& yName,
               YValue* y, bool ownsX, bool ownsY, std::int32_t bankCount)
    : YValueEditor(parent, name, x, ownsX, y, ownsY),
      xName(xName),
      yName(yName),
      ownExponent(kDefaultXYRatioPower) {
  SetControlType(style::kLookDisplay);
  // X and Y are two values, not an interval the editor would put in order.
  SetEditorFlag(kKeepsOrder, true);
  Actualise();
  SetBankCount(bankCount);
}

YXYPad::~YXYPad() = default;

void YXYPad::SetBankCount(std::int32_t count) {
  count = std::clamp(count, 0, kMaxXYBanks);
  // Setting the same count again keeps the colours, captions and shape as they are.
  if (count == GetBankCount()) return;
  // Four banks clear kCircular; a change to another count sets it.
  lookFlags = std::uint8_t(count != 4 ? lookFlags | kCircular : lookFlags & ~kCircular);
  bankCaptions.resize(std::size_t(count));
  bankColors.resize(std::size_t(count));
  for (std::int32_t i = 0; i < count; ++i) {
    YColor color = YColor::FromRGB(0, 0, 0, 255);
    // The hues are spread evenly: 4 banks get 0, 0.25, 0.5 and 0.75. A change of count recolours
    // every bank, while resizing keeps the captions of those that remain.
    HSVToRGBFloat(color, float(i) / float(count), 0.5f, 0.5f);
    bankColors[std::size_t(i)] = color.ToARGB();
  }
}

void YXYPad::ShowBanks(std::int32_t count) {
  SetBankCount(count);
  // A drag under way and the axis locks survive the switch. kShowsLabels is dropped, so GetPadRect
  // then returns the whole control.
  padFlags = std::uint8_t((padFlags & (kDragging | kXLocked | kYLocked | kLabelsOutside)) | kCornerCaptions);
  lookFlags = std::uint8_t(lookFlags & ~kShowsAxes);
}

std::int32_t YXYPad::ScaleLength(std::int32_t pixels) {
  YStyle* style = GetStyle();
  return style != nullptr ? style->ScaleX(pixels) : pixels;
}

// The result may be null when neither the style nor a drawer supplies a font; without a drawer
// only the style is asked.
const YFont* YXYPad::GetPadFont(YDrawer* drawer) const {
  const YFont* font = nullptr;
  if (YStyle* style = GetStyle()) font = style->GetFont(GetFontIndex(), this, GetDrawState());
  if (font == nullptr && drawer != nullptr) font = drawer->GetStyleFont(GetFontIndex());
  return font;
}

// The edges are inclusive, hence the - 1. In a 200 by 100 control with a line height of 14 and a
// scale of 1, each strip is 15, so with both names set the pad runs from x = 15 and down to y =
// 84. A name that is empty takes no strip.
YRect YXYPad::GetPadRect() {
  const YSize size = GetSize();
  YRect rect{0, 0, size.width - 1, size.height - 1};
  if ((padFlags & (kShowsLabels | kLabelsOutside)) != (kShowsLabels | kLabelsOutside)) return rect;
  std::int32_t line = 0;
  if (const YFont* font = GetPadFont(nullptr))
    if (const YFontFace* face = font->GetFace()) line = face->LineHeight;
  const std::int32_t strip = line + ScaleLength(1);
  if (!yName.IsEmpty()) rect.left += strip;
  if (!xName.IsEmpty()) rect.bottom -= strip;
  return rect;
}

YPointF YXYPad::GetNormalizedHandle() const {
  // Checked before either value is dereferenced.
  if (IsInert()) return {0.0, 0.0};
  double x = GetValue()->GetNormalized();
  double y = GetMaximum()->GetNormalized();
  if ((lookFlags & kInvertY) != 0) y = 1.0 - y;
  return (lookFlags & kCircular) != 0 ? KeepInCircle({x, y}) : YPointF{x, y};
}

// Works from -1 to 1 around the centre. A point outside the circle is pulled straight towards the
// centre onto its edge: (1, 1) has r2 = 2 and becomes about (0.854, 0.854). A point inside comes
// back unchanged.
YPointF YXYPad::KeepInCircle(YPointF point) {
  const double ux = 2.0 * point.x - 1.0;
  const double uy = 2.0 * point.y - 1.0;
  const double r2 = ux * ux + uy * uy;
  const double k = r2 > 1.0 ? 0.5 / std::sqrt(r2) : 0.5;
  return {k * ux + 0.5, k * uy + 0.5};
}

YPointF YXYPad::GetHandlePosition() {
  if (IsInert()) return {-1.0, -1.0};
  const YRect pad = GetPadRect();
  const YPointF at = GetNormalizedHandle();
  // The + 1 turns inclusive edges into a pixel count: a pad from 0 to 199 is 200 wide, and 0.5
  // lands on pixel 100.
  const double w = pad.right - pad.left + 1;
  const double h = pad.bottom - pad.top + 1;
  return {pad.left + std::trunc(w * at.x), pad.top + std::trunc(h * at.y)};
}

void YXYPad::CommitPlacement() {
  YValueEditor::CommitPlacement();
  // Rendered again at the new scale by the next paint.
  yLabel.Clear();
}

void YXYPad::ExportHelp(YXMLItem& node) {
  // Calls YControl's version, not the value editor's, so the pad writes its own usage lines.
  YControl::ExportHelp(node);
  YVariant control;
  control.SetString(YString::Literal("XY pad lets you edit 2 values at once using the 2 dimensions of the screen."));
  node.SetAttribute("control", control);
  const auto add = [&node](const char* text, bool withHalfRule) {
    YString item = YString::Literal(text);
    if (withHalfRule) item.Append(YString::Literal(kHalfRule));
    YVariant value;
    value.SetString(item);
    node.AddSubItem(YString::Literal("controlitem"))->GetValue() = value;
  };
  add("<control>Click and drag using the left mouse button</control> to change the values.", false);
  add("<control>Hold Alt and click and drag using the left mouse button</control> to change only one of the "
      "values. ",
      true);
  add("<control>Hold Ctrl and click and drag using the left mouse button</control>, or use <control>arrow "
      "keys</control> or <control>mouse wheel</control> to modify the values more precisely.",
      false);
  add("<control>Click using the right mouse button</control> the select the default values.", false);
  add("<control>Hold Alt and click using the right mouse button</control> the select the default value for one of "
      "the coordinates. ",
      true);
  add("<control>Home key</control> sets the minimal possible value, conversely <control>end key</control> sets the "
      "maximal one. ",
      true);
  add("<control>Esc or Backspace keys</control> restore the original value when either one is pressed during "
      "dragging.",
      false);
  if (HasEditorFlag(kOffersTextEntry))
    add("<control>Shift + left mouse button</control> or <control>double-click using left mouse button</control> "
        "lets you edit the values as text. You can use the virtual keyboard or type on your computer keyboard. ",
        true);
}
