/*
 * Gathers the button's condition into draw-state bits and paints its background from them. For a
 * control type other than 1 the base class paints, after a coloured switchable button has set its
 * colour. For type 1 the bits, the level and the opacity go into a ButtonHighlight, and the colour
 * it yields, if any, is filled over the button's area.
 */
#include "gui/controls/standard/ButtonHighlight.h"
#include "gui/controls/standard/YButton.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/StyleVocabulary.h"

std::uint8_t YButton::GetDrawState() const {
  std::uint8_t state = 0;
  if (IsEnabledInTree()) state |= kDrawEnabled;
  if (HasFocus()) state |= kDrawFocused;
  if (HasFlag(flags::kHovered) && HasFlag(flags::kRepaintsOnHover)) state |= kDrawHovered;
  // A button that is switched on and one that is merely held by mouse or key get the same bit, so
  // they paint alike.
  if (IsOn() || (stateFlags & (kPressedByMouse | kPressedByKey)) != 0) state |= kDrawPressed;
  return state;
}

bool YButton::PaintBackground(YDrawer& drawer) {
  if (GetControlType() != 1) {
    if ((stateFlags & kSwitchable) != 0 && (styleFlags & kColored) != 0) SetColorize(IsOn() ? 0xFF00FF00 : 0xFFFF0000);
    return YButtonBase::PaintBackground(drawer);
  }
  if (opacity == 0) return true;
  const std::uint8_t state = GetDrawState();
  if (highlightLevel == 255) SetFlag(flags::kHighlighted, (state & kDrawPressed) != 0);
  // This runs after the level rule and so overrides it. Only the lowest bit counts, and
  // kPaintScratch inverts it: a forced 1 highlights while that flag is clear and stops
  // highlighting while it is set.
  if (forcedHighlight >= 0)
    SetFlag(flags::kHighlighted, ((forcedHighlight ^ (HasFlag(flags::kPaintScratch) ? 1 : 0)) & 1) != 0);

  ButtonHighlight highlight;
  if (explicitColorSet != 0) {
    highlight.color = explicitColor;
  } else {
    highlight.color = drawer.GetStyleColor(colorIndex != -1 ? colorIndex : style::kColorShape);
    highlight.fromShapeColor = colorIndex == -1;
  }
  highlight.explicitAlways = explicitColorSet != 0 && (styleFlags & kExplicitColorAlways) != 0;
  highlight.down = (state & kDrawPressed) != 0;
  highlight.hot = (state & kDrawHovered) != 0;
  highlight.marked = (stateFlags & kMarked) != 0;
  highlight.level = highlightLevel;
  highlight.opacity = opacity;
  if (const std::optional<std::uint32_t> fill = highlight.Fill()) {
    const YSize size = GetSize();
    drawer.FillRectangle({0, 0, size.width - 1, size.height - 1}, *fill, 1);
  }
  return true;
}
