/*
 * Writes a control's caption text into the rectangle its caption placeholder keeps free. Paint
 * moves that rectangle into the control's coordinates, clips to it, folds the state alphas into
 * one colour and then draws either the caption object or the plain text. The control's own font
 * and upper-case flag are changed meanwhile, and scope objects undo this on each return.
 * PaintCaptionText wraps it all in Guarded.
 */
#include "gui/controls/looks/YCaptionTextPainter.h"

#include <algorithm>

#include "foundation/system/Guard.h"
#include "gui/controls/base/YControl.h"
#include "gui/controls/looks/YCaptionDecoration.h"
#include "gui/controls/looks/YCaptionPanel.h"
#include "gui/drawing/drawer/YClipScope.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/styles/YTexturedStyle.h"

namespace {

// The control's font and upper-case flag for the caption, given back at the end.
class CaptionFontScope {
 public:
  // The old font and flag are read in the initialiser list, before the body overwrites them.
  CaptionFontScope(YControl& control, std::int32_t font)
      : control(control), keptFont(control.GetFontIndex()), keptUpper(control.HasFlag(flags::kUpperCase)) {
    control.SetFlag(flags::kUpperCase, control.IsCaptionUpperCase());
    control.SetFont(font);
  }
  ~CaptionFontScope() {
    control.SetFont(keptFont);
    control.SetFlag(flags::kUpperCase, keptUpper);
  }
  // A copy would give the font and flag back a second time, possibly over newer values.
  CaptionFontScope(const CaptionFontScope&) = delete;
  CaptionFontScope& operator=(const CaptionFontScope&) = delete;

 private:
  YControl& control;
  std::int32_t keptFont;
  bool keptUpper;
};

// Narrows the rectangle around a narrower text, the odd pixel staying on the right.
void CentreOn(YRect& rect, std::int32_t textWidth) {
  // Edges are inclusive. From 10 to 30 there are 21 pixels; a text of 10 leaves 11 spare, so the
  // rectangle becomes 15 to 25. A text as wide as the rectangle or wider leaves it unchanged.
  const std::int32_t spare = rect.right - rect.left + 1 - textWidth;
  if (spare <= 0) return;
  rect.left += spare / 2;
  rect.right -= spare / 2;
}

void Paint(YTexturedStyle& style, YControl& c, YDrawer& drawer) {
  const YCaptionLook* look = style.GetCaptionLook(c.GetLookKind(), c.GetCaptionType());
  auto* decoration = static_cast<YCaptionDecoration*>(c.GetAttachment(YCaptionDecoration::kTag));
  if (look == nullptr || decoration == nullptr || decoration->GetPanel() == nullptr) return;
  YCaptionPanel& panel = *decoration->GetPanel();
  const YCaptionPlaceholder& placeholder = panel.GetPlaceholder();

  YRect r = placeholder.GetClientRect();
  if (r.right < r.left || r.bottom < r.top) return;
  // The difference of the two window positions turns placeholder coordinates into the control's: a
  // placeholder at x 105 in a control at x 100 gives 5. The look's offset moves the text, and the
  // clip with it, vertically.
  const YPoint at{placeholder.GetWindowPosition().x - c.GetWindowPosition().x,
                  placeholder.GetWindowPosition().y - c.GetWindowPosition().y + look->captiontextoffset};
  r = {r.left + at.x, r.top + at.y, r.right + at.x, r.bottom + at.y};

  YClipScope clip(drawer, r);
  if (clip.IsEmpty()) return;
  CaptionFontScope font(c, look->captionfont);

  const std::uint8_t s = c.GetDrawState();
  std::uint8_t stateAlpha = 255;
  const std::int32_t chosen = look->set.ChooseState(s, stateAlpha);
  // Must come before the colour is chosen, since IsTextInverted and GetColor below are asked about
  // this same panel. The state is clamped to 0 to 6 because it indexes the array.
  style.ApplyTextInversion(look->set.states[static_cast<std::size_t>(std::clamp(chosen, 0, 6))], panel);

  std::uint32_t color = 0;
  if (look->captiontextcolorbw) {
    color = style.IsTextInverted(panel, s) ? 0xFF000000u : 0xFFFFFFFFu;
  } else {
    // The colour without state alphas: those follow below.
    color = style.GetColor(0, &panel, style::kStateEnabled);
  }
  // The factors of all states that apply are multiplied together. An opaque colour on a disabled
  // control with a factor of 0.5 gets 127.5, stored as 127. The clamp keeps the result within the
  // one byte it is shifted into.
  const float clicked = (s & style::kStateClicked) != 0 ? style.GetStateAlpha(3) : 1.0f;
  float alpha = static_cast<float>(color >> 24) * clicked;
  if ((s & style::kStateEnabled) == 0) alpha *= style.GetStateAlpha(0);
  if ((s & style::kStateFocused) != 0) alpha *= style.GetStateAlpha(1);
  if ((s & style::kStateHighlighted) != 0) alpha *= style.GetStateAlpha(2);
  alpha = std::clamp(alpha, 0.0f, 255.0f);
  color = (color & 0x00FFFFFFu) | static_cast<std::uint32_t>(alpha) << 24;

  if (c.HasCaptionObject()) {
    YCaptionRef caption = c.GetCaption();
    YCaption& edited = caption.Edit();
    edited.FontIndex = look->captionfont;
    edited.ColorIndex = -1;
    edited.TextColor = color;
    edited.Alignment = YCaption::kSingleLineCentred;
    const YSize measured = YCaption::GetSize(caption, drawer);
    const std::int32_t height = r.bottom - r.top + 1;
    // A caption higher than the row hangs over on both sides: 27 in a row of 20 starts 3 higher
    // and ends 4 lower. The clip was set before this, so the overhang is cut off.
    if (measured.height > height) {
      r.top -= (measured.height - height) / 2;
      r.bottom = r.top + measured.height - 1;
    }
    if (look->centertext) CentreOn(r, measured.width);
    YCaption::Paint(caption, drawer, r, -1, 255);
    return;
  }
  const YFont* shown = style.GetFont(look->captionfont, nullptr, 0);
  if (shown == nullptr) return;
  const YString& text = c.GetCaptionText();
  if (look->centertext) CentreOn(r, shown->GetTextWidth(text));
  drawer.AlignedTextOut(shown, r, text, YCaption::kSingleLineCentred, color, 1);
}

}  // namespace

void PaintCaptionText(YTexturedStyle& style, YControl& control, YDrawer& drawer) {
  Guarded("PaintCaption", [&] { Paint(style, control, drawer); });
}
