/*
 * Paints a knob whose size comes from its body image and whose position comes from the control's
 * normalised value. PaintKnobLook works out a square for the body, then paints background, body,
 * arc and pointer in that order, each over the one before. If the control is a YValueEditor,
 * PaintKnobTexts adds the label and the value text last. The value and the arc origin are written
 * into the look itself before the body is painted, so the look holds the values of the control
 * painted last.
 */
#include "gui/controls/looks/YKnobLookPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/graphics/ColorizeColor.h"
#include "foundation/graphics/YColor.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/standard/YValueEditor.h"
#include "gui/drawing/drawer/YClipScope.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/styles/YStyle.h"
#include "values/YValue.h"

namespace {

double Fraction(double value) { return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0); }

// The body image's nominal size (s high, iw wide); 0 x 0 without an image.
void NominalImageSize(const YStateImageSet& set, std::int32_t& s, std::int32_t& iw) {
  const YStateImage& normal = set.states[YStateImageSet::kNormal];
  if (normal.images.IsEmpty()) {
    s = iw = 0;
    return;
  }
  const std::int32_t oversampling = std::max(set.GetNormalOversampling(), 1);
  // With a value link the image's width also serves as its height, whatever the real height is. At
  // oversampling 2, an image of 128 x 96 gives s 48 and iw 64 without a link, and 64 for both with
  // one.
  s = (normal.valueLink != nullptr ? normal.imageSize.width : normal.imageSize.height) / oversampling;
  iw = normal.imageSize.width / oversampling;
}

// A text colour tinted by the control's colorize colour when the record asks for it and the
// colour has alpha, else by the style's main colours.
std::uint32_t TintText(const YColorization& record, std::uint32_t color, const YControl& control, const YStyle& style) {
  const std::uint32_t colorize = control.GetColorize();
  const std::int32_t weight = record.colorizeWeight & 0xFF;
  if (record.colorizeWeight > 0 && (colorize >> 24) != 0) {
    YColor tinted = YColor::FromARGB(color);
    YColor tint = YColor::FromARGB(colorize);
    // Adding 1 lets a full alpha keep the whole weight: alpha 255 with weight 200 gives 200, alpha
    // 127 with weight 128 gives 64.
    tint.a = static_cast<std::uint8_t>(((tint.a + 1) * weight) >> 8);
    ColorizeColor(tinted, tint, record.withSaturationColorize, record.withBrightness, record.algorithm);
    return tinted.ToARGB();
  }
  return YColorization::ApplyMainColors(record, color, style, false);
}

// The label over the value text in the content rectangle's halves, under the text lock.
void PaintKnobTexts(YKnobLook& look, YStyle& style, YDrawer& drawer, YValueEditor& editor) {
  // Brought up to date before the label caption is fetched.
  editor.UpdateCaption();
  const YCaptionRef label = editor.GetLabelCaption();
  const YRect content = editor.GetClientRect();
  const std::int32_t middle = (content.top + content.bottom) / 2;
  YCriticalSection& lock = editor.GetTextLock();
  lock.Lock(true, false);
  const bool keptUpper = editor.HasFlag(flags::kUpperCase);
  // The destructor gives the flag back while the lock is still held, then unlocks. The clip scope
  // below is declared later and so ends before this.
  struct Restore {
    YValueEditor& editor;
    YCriticalSection& lock;
    bool upper;
    ~Restore() {
      editor.SetFlag(flags::kUpperCase, upper);
      lock.Unlock(false);
    }
  } restore{editor, lock, keptUpper};
  const std::int32_t bx = YCaption::GetBorderX(label.Get(), drawer);
  const YRect labelRect{content.left + bx, content.top, content.right - bx, middle};
  const YRect valueRect{content.left + bx, middle, content.right - bx, content.bottom};
  const std::uint32_t base = drawer.GetStyleColor(style::kColorShape);
  const std::uint8_t layout = look.centertext ? 0x19 : 0x18;

  // The label is in upper case only if both the control and the look ask for it; the value text
  // further down never is.
  editor.SetFlag(flags::kUpperCase, keptUpper && look.uppercasename);
  const std::uint32_t labelColor = TintText(look.label, base, editor, style);
  drawer.AlignedTextOut(style.GetFont(look.fontlabel, &editor, drawer.GetStateFlags()), labelRect,
                        YCaption::GetText(label), layout, labelColor, 1);

  editor.SetFlag(flags::kUpperCase, false);
  YColor value = YColor::FromARGB(base);
  // The alpha is scaled twice, by the look's value and by a fixed 180. An opaque base with
  // valuealpha 128 gives 128, then 129 * 180 >> 8 = 90.
  std::uint32_t alpha = ((std::uint32_t(value.a) + 1) * look.valuealpha) >> 8;
  if (look.valuelightness != 0) {
    std::uint8_t hue = 0, saturation = 0, brightness = 0;
    RGBToHSV(value, hue, saturation, brightness);
    HSVToRGB(value, hue, saturation, static_cast<std::uint8_t>(std::clamp(brightness + look.valuelightness, 0, 255)));
  }
  alpha = ((alpha + 1) * 180) >> 8;
  // Set after the trip through HSV, so the alpha does not depend on what that does to the colour.
  value.a = static_cast<std::uint8_t>(alpha);
  const std::uint32_t valueColor = TintText(look.units, value.ToARGB(), editor, style);
  const YFont* units = style.GetFont(look.fontunits, &editor, drawer.GetStateFlags());
  const YString text = YCaption::GetText(editor.GetCaption(nullptr, {}));
  YClipScope clip(drawer, valueRect);
  if (!clip.IsEmpty()) drawer.AlignedTextOut(units, valueRect, text, layout, valueColor, 1);
}

}  // namespace

void PaintKnobLook(YKnobLook& look, YStyle& style, YDrawer& drawer, YControl& control) {
  const auto* editor = dynamic_cast<const YValueEditor*>(&control);
  const YValue* value = editor != nullptr ? editor->GetValue() : nullptr;
  const double v = value != nullptr ? Fraction(value->GetNormalized()) : 0.0;
  const YSize size = control.GetEffectiveSize();
  const std::uint8_t d = control.GetDrawState();

  std::int32_t s = 0;
  std::int32_t iw = 0;
  NominalImageSize(look.image, s, iw);
  const std::int32_t k = style.ScaleY(s);
  // Edges are inclusive: a height of 100 with k 64 gives 18 to 81 and a centre line cy of 49.
  const std::int32_t top = (size.height - k) / 2;
  const std::int32_t bottom = top + k - 1;
  std::int32_t left = 0;
  std::int32_t right = 0;
  std::int32_t cx = 0;
  const std::int32_t cy = (top + bottom) / 2;
  // Without a value button the square is centred. With one it moves to the left edge, and the
  // button takes the width from the square's last column, shifted by its offset, to the control's
  // right end.
  if (!look.enablevaluebutton) {
    left = (size.width - k) / 2;
    right = left + k - 1;
    cx = (left + right) / 2;
  } else {
    right = k - 1;
    cx = (k - 1) / 2;
    const std::int32_t b = style.ScaleY(look.valuebutton.GetNormalSize().height);
    const std::int32_t buttonTop = cy - b / 2 + look.valuebuttonoffsety;
    look.valuebutton.PaintState(control, drawer, {k - 1 + look.valuebuttonoffsetx, buttonTop, size.width - 1,
                                                  buttonTop + b - 1},
                                d, true);
  }
  if (look.hasbackground) look.imagebackground.PaintState(control, drawer, {left, top, right, bottom}, d, true);

  const std::int32_t width = right - left + 1;
  if (s > 0 && k > 0 && iw > 0 && width > 0) {
    // The larger ratio decides, so the image fits both ways and keeps its proportions: s 64 and iw
    // 128 in a square of 64 give f 2, thus 32 x 64. The test above keeps zero sizes out of these
    // divisions.
    const double f = std::max(static_cast<double>(s) / k, static_cast<double>(iw) / width);
    s = static_cast<std::int32_t>(std::trunc(s / f));
    iw = static_cast<std::int32_t>(std::trunc(iw / f));
  }
  const std::int32_t imageTop = std::max(cy - s / 2, top);
  const YRect imageRect{left, imageTop, right, imageTop + s - 1};

  // The body's and the arc's states read these through their links.
  look.knobvalue = v;
  look.arcorigin = value != nullptr ? Fraction(value->GetCentreNormalized()) : 0.0;
  // The centre image is used only if the look has one and the arc starts in the middle, within a
  // small tolerance because the origin is a computed fraction.
  YStateImageSet& body = look.hascenter && std::abs(look.arcorigin - 0.5) < 1e-5 ? look.imagecenter : look.image;
  body.PaintState(control, drawer, imageRect, d, true);
  if (look.hasarc) look.imagearc.PaintState(control, drawer, imageRect, d, true);

  if (look.enablepointer) {
    // The angle sweeps the circle except for a gap of twice baseangle at the bottom. With
    // baseangle pi/4, v 0 gives -pi/4, which points to the lower left, v 0.5 gives pi/2, straight
    // up, and v 1 gives 5pi/4, to the lower right.
    const double theta = look.baseangle - std::numbers::pi / 2 + (2 * std::numbers::pi - 2 * look.baseangle) * v;
    const YStateImage& pointer = look.selector.states[YStateImageSet::kNormal];
    const std::int32_t pw = pointer.images.IsEmpty() ? 0 : pointer.imageSize.width;
    const std::int32_t ph = pointer.images.IsEmpty() ? 0 : pointer.imageSize.height;
    const auto along = [&](double component, std::int32_t half) {
      // The offset is cut to whole pixels before the ratio is applied and rounded. A component of
      // 1 with half 32 and ratio 0.8 gives -32, then -25.6, then -26; the minus sign makes
      // positive components point left and up.
      return static_cast<std::int32_t>(std::nearbyint(std::trunc(component * -half) * look.selectorratio));
    };
    const std::int32_t pointerLeft = cx - pw / 2 + along(std::cos(theta), iw / 2);
    const std::int32_t pointerTop = cy - ph / 2 + along(std::sin(theta), s / 2);
    look.selector.PaintState(control, drawer, {pointerLeft, pointerTop, pointerLeft + pw - 1, pointerTop + ph - 1}, d,
                             true);
  }
  if (auto* valueEditor = dynamic_cast<YValueEditor*>(&control)) PaintKnobTexts(look, style, drawer, *valueEditor);
}
