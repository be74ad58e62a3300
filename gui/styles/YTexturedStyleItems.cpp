/*
 * Paints the small parts inside controls from the look records, mostly by choosing an image set,
 * adjusting the drawer's state flags for the one item and handing both to PaintState. Painters of
 * items with text then set the control's text inversion from the image state, so they must run
 * before that text is drawn. Check icons are tinted masks instead, and tree marks and lines are
 * drawn as plain shapes in a colour derived from the style.
 */
#include <algorithm>

#include "foundation/graphics/YColor.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/drawing/drawer/YLayoutImageInRect.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/styles/YStyledControl.h"
#include "gui/styles/YTexturedStyle.h"

// The per-item painters: check icons, list items, tabs, menu-bar items, splitter bars and tree
// marks and lines, all on the look records of the textured definition.

namespace {

// The state a set paints for the draw state.
const YStateImage& StateFor(const YStateImageSet& set, std::uint8_t drawState) {
  // ChooseState also reports an alpha, which is not needed here. The clamp keeps the index within
  // 0 to 6 whatever it returns.
  std::uint8_t alpha = 255;
  return set.states[static_cast<std::size_t>(std::clamp(set.ChooseState(drawState, alpha), 0, 6))];
}

// The shift by 23 tests whether the weighted sum reaches 8388608, about half of full brightness.
// Grey 128 gives 8388480 and is dark; grey 129 gives 8454015 and is bright.
bool IsBright(std::uint32_t color) {
  const YColor c = YColor::FromARGB(color);
  return ((19595 * c.r + 38469 * c.g + 7471 * c.b) >> 23) != 0;
}

std::uint32_t WithAlphaOf(std::uint32_t rgb, std::uint32_t alphaSource) {
  return (rgb & 0x00FFFFFFu) | (alphaSource & 0xFF000000u);
}

}  // namespace

void YTexturedStyle::PaintCheckIcon(YStyledControl&, YDrawer& drawer, std::int32_t checkState, const YRect& rect) {
  YControlCheckBoxLook& look = Looks().controlCheckBox;
  // Just the two lowest bits count: 0 is off, 2 is grayed, and both 1 and 3 are on.
  YAlphaMask& mask = (checkState & 3) == 2 ? look.iconGrayed : (checkState & 3) == 0 ? look.iconOff : look.iconOn;
  if (mask.GetWidth() <= 0 || mask.GetHeight() <= 0) return;
  const std::uint8_t f = drawer.GetStateFlags();
  float opacity = look.alpha;
  // The factors multiply, so states add up: 255 with two factors of 0.5 ends at 63. The first
  // applies when the enabled bit is missing, the others when their bit is set.
  if ((f & style::kStateEnabled) == 0) opacity *= GetStateAlpha(0);
  if ((f & style::kStateFocused) != 0) opacity *= GetStateAlpha(1);
  if ((f & style::kStateHighlighted) != 0) opacity *= GetStateAlpha(2);
  if ((f & style::kStateClicked) != 0) opacity *= GetStateAlpha(3);
  // Clamped so that the value fits the alpha byte it is shifted into below.
  const auto alpha = static_cast<std::uint32_t>(std::clamp(opacity, 0.0f, 255.0f));
  const std::uint32_t color = drawer.GetStyleColor(style::kColorShape);
  // Scales the colour's own alpha by the icon's. The + 1 lets full values survive the shift: (255
  // + 1) * 255 >> 8 is 255, and with an icon alpha of 128 it is 128.
  const std::uint32_t tinted = (color & 0x00FFFFFFu) | ((((color >> 24) + 1) * alpha) >> 8) << 24;
  // The layout takes right and bottom edges just outside.
  YLayoutImageInRect(drawer, {rect.left, rect.top, rect.right + 1, rect.bottom + 1}, mask,
                     {0, 0, mask.GetWidth(), mask.GetHeight()}, 0, tinted, 1, {-1, -1});
}

bool YTexturedStyle::PaintListItem(YStyledControl& control, YDrawer& drawer, const YRect& rect,
                                   std::int32_t itemFlags, bool withNormal) {
  YListItemLook& look = control.GetLookKind() == style::kLookMenu ? Looks().menuItems : Looks().listItems;
  std::uint8_t d = drawer.GetStateFlags();
  // Bit 4 of the item flags means enabled and bit 8 selected. An item can be disabled in an
  // enabled control, but the reverse does not hold: the bit is removed here, not added.
  if ((itemFlags & 4) == 0) d = static_cast<std::uint8_t>(d & ~style::kStateEnabled);
  const bool selected = (itemFlags & 8) != 0;
  // The order matters when both apply, as the selector is painted over the selected item.
  if (selected) look.selecteditem.PaintState(control, drawer, rect, d, true);
  if (withNormal) look.selector.PaintState(control, drawer, rect, d, true);
  // Nothing was painted, so the text inversion left by a previous item is recomputed and false
  // tells the caller so.
  if (!selected && !withNormal) {
    UpdateTextInversion(control);
    return false;
  }
  if (ApplyTextInversion(StateFor(look.selecteditem, control.GetDrawState()), control)) UpdateTextInversion(control);
  return true;
}

bool YTexturedStyle::PaintTab(YStyledControl& control, YDrawer& drawer, const YRect& rect, bool selected) {
  YStateImageSet& set = selected ? Looks().tabSet.selecteditem : Looks().tabSet.item;
  const std::uint8_t d = drawer.GetStateFlags();
  set.PaintState(control, drawer, rect, d, true);
  // Uses the same set and flags as the painting above, so the text fits the image under it.
  if (ApplyTextInversion(StateFor(set, d), control)) UpdateTextInversion(control);
  return true;
}

bool YTexturedStyle::PaintMenuBarItem(YStyledControl& control, YDrawer& drawer, const YRect& rect, bool selected,
                                      bool enabled) {
  YStateImageSet& set = selected ? Looks().menuBar.selecteditem : Looks().menuBar.item;
  std::uint8_t d = drawer.GetStateFlags();
  if (!enabled) d = static_cast<std::uint8_t>(d & ~style::kStateEnabled);
  set.PaintState(control, drawer, rect, d, true);
  if (ApplyTextInversion(StateFor(set, d), control)) UpdateTextInversion(control);
  return true;
}

void YTexturedStyle::PaintSplitterBar(YStyledControl& control, YDrawer& drawer, const YRect& rect,
                                      std::int32_t orientation, bool dragged) {
  YStateImageSet& set = orientation == 2 ? Looks().splitter.vimage : Looks().splitter.himage;
  std::uint8_t d = drawer.GetStateFlags();
  // The clicked bit follows dragged alone, whatever the drawer's flags held.
  d = static_cast<std::uint8_t>(dragged ? d | style::kStateClicked : d & ~style::kStateClicked);
  set.PaintState(control, drawer, rect, d, true);
}

std::uint32_t YTexturedStyle::TreeLineColor(const YStyledControl& control) {
  std::uint32_t line = GetColor(style::kColorShape, &control, control.GetDrawState());
  // Replaces the line colour by black or white, whichever contrasts with it, and keeps its alpha.
  if (Looks().tree.invertlinecolor) line = WithAlphaOf(IsBright(line) ? 0x000000u : 0xFFFFFFu, line);
  return line;
}

void YTexturedStyle::PaintTreeNodeMark(YStyledControl& control, YDrawer& drawer, const YRect& rect, std::int32_t x,
                                       std::int32_t y, bool open) {
  // Too small for a disc with a cross.
  if (rect.right - rect.left + 1 < 4 || rect.bottom - rect.top + 1 < 4) return;
  const std::uint32_t line = TreeLineColor(control);
  const std::uint32_t contrast = WithAlphaOf(IsBright(line) ? 0x000000u : 0xFFFFFFu, line);
  // For left 0 and right 8 the centre is 4 and the radius 9 / 2 - 2 = 2, which leaves a margin
  // around the disc.
  const YPoint centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  const std::int32_t radius = (rect.right - rect.left + 1) / 2 - 2;
  // An open node is a contrasting disc with a ring in the line colour. A closed one is filled with
  // the line colour and carries a cross in the contrast colour.
  if (open) {
    drawer.FillCircle(centre, radius, contrast, 1);
    drawer.Circle(centre, radius, line, 1);
    return;
  }
  drawer.FillCircle(centre, radius, line, 1);
  drawer.Circle(centre, radius, line, 1);
  const std::int32_t o = Looks().tree.parentcrossoffset;
  const YPen pen{contrast, 1, 1};
  // The cross runs through the given x and y, not the computed centre, and stops parentcrossoffset
  // short of the rectangle's edges.
  drawer.Line({rect.left + o, y}, {rect.right - o, y}, pen);
  drawer.Line({x, rect.top + o}, {x, rect.bottom - o}, pen);
}

void YTexturedStyle::PaintTreeLine(YStyledControl& control, YDrawer& drawer, std::int32_t x1, std::int32_t y1,
                                   std::int32_t x2, std::int32_t y2) {
  drawer.Line({x1, y1}, {x2, y2}, YPen{TreeLineColor(control), 1, 1});
}
