/*
 * Reads the seven states of one control part and picks the one to paint. The set element's own
 * attributes form a template that the state children inherit, and the oversampling reported by the
 * normal state decides how borders and offsets are scaled. PaintState asks ChooseState for a state
 * and an alpha, which are settled separately, and passes both to the state's Paint.
 */
#include "gui/styles/YStateImageSet.h"

#include <algorithm>
#include <utility>

#include "gui/styles/StyleReading.h"
#include "gui/styles/StyleVocabulary.h"
#include "gui/styles/YStyle.h"
#include "storage/tree/YXMLItem.h"

const char* const YStateImageSet::kStateNames[kStateCount] = {"normal",    "focused",   "hl",      "focusedhl",
                                                              "clicked",   "clickedhl", "disabled"};

namespace {

// The order must follow the State enum, which indexes this table, the state names and the alphas
// alike. These attributes stand on the set element, not on the state children.
constexpr const char* kAlphaNames[YStateImageSet::kStateCount] = {
    "normalalpha", "Focusedalpha", "HLalpha", "FocusedHLalpha", "Clickedalpha", "ClickedHLalpha", "Disabledalpha"};

std::uint8_t ReadAlpha(YXMLItem& node, std::int32_t state) {
  return static_cast<std::uint8_t>(style::ReadInt32(node, YHashedName(YString::Literal(kAlphaNames[state])), 255));
}

}  // namespace

void YStateImageSet::Read(YXMLItem& node, YStyle& style, std::int32_t scalingMode) {
  YStateImage templ;
  // The template serves as its own default here, so attributes missing on the set element keep the
  // initial values of a new state.
  YImageSlicing::Read(templ, node, templ);
  YRectangleShape::Read(templ, node, style, templ);

  // An empty child is added when needed, so that the normal state gets read and defined in any
  // case; ChooseState falls back to it without checking.
  YXMLItem* normal = node.GetOrAddSubItem(YString::Literal(kStateNames[kNormal]));
  const std::int32_t b = states[kNormal].Read(*normal, style, templ, scalingMode);
  alphas[kNormal] = ReadAlpha(node, kNormal);
  for (std::int32_t s = kFocused; s < kStateCount; ++s) {
    YStateImage& state = states[static_cast<std::size_t>(s)];
    if (YXMLItem* child = node.FindSubItem(YString::Literal(kStateNames[s]))) {
      state.Read(*child, style, templ, scalingMode);
    } else {
      // Drops what an earlier Read may have left. The other fields keep their old values, but
      // ChooseState passes over an undefined state.
      state.images.Clear(true);
      state.defined = false;
    }
    alphas[static_cast<std::size_t>(s)] = ReadAlpha(node, s);
  }

  borderx = style::ReadInt32(node, "borderx", 2);
  bordery = style::ReadInt32(node, "bordery", 2);
  contentoffsetx = style::ReadInt32(node, "contentoffsetx", 0);
  contentoffsety = style::ReadInt32(node, "contentoffsety", 0);
  deflayoutborderx = style::ReadInt32(node, "deflayoutborderx", 0);
  deflayoutbordery = style::ReadInt32(node, "deflayoutbordery", 0);
  // These four count in oversampled pixels only when the normal state rescaled an oversampled
  // image, and are otherwise left unscaled. A borderx of 8 at scale 1.5 and oversampling 2 becomes
  // 12, then 6.
  if (b >= 2) {
    borderx = style.ScaleX(borderx) / b;
    bordery = style.ScaleY(bordery) / b;
    contentoffsetx = style.ScaleX(contentoffsetx) / b;
    contentoffsety = style.ScaleY(contentoffsety) / b;
  }
  // The layout borders are scaled whatever the oversampling, and never divided by it.
  deflayoutborderx = style.ScaleX(deflayoutborderx);
  deflayoutbordery = style.ScaleY(deflayoutbordery);
  invertclicked = (style::ReadInt32(node, "invertclicked", 0) & 0xFF) != 0;
}

void YStateImageSet::Clear() {
  for (YStateImage& state : states) {
    state.images.Clear(true);
    state.defined = false;
  }
  // The cast limits the reset to the inherited placement fields; a plain assignment would address
  // the whole set. The alphas keep their values.
  static_cast<YContentPlacement&>(*this) = {};
  deflayoutborderx = deflayoutbordery = 0;
}

std::int32_t YStateImageSet::ChooseState(std::uint8_t d, std::uint8_t& stateAlpha) const {
  const auto defined = [this](std::int32_t s) { return states[static_cast<std::size_t>(s)].defined; };
  // A disabled control ignores the other bits. Without a disabled state it shows the normal one,
  // still at the disabled alpha.
  if ((d & style::kStateEnabled) == 0) {
    stateAlpha = alphas[kDisabled];
    return defined(kDisabled) ? kDisabled : kNormal;
  }
  const bool clicked = (d & style::kStateClicked) != 0;
  const bool focused = (d & style::kStateFocused) != 0;
  const bool highlighted = (d & style::kStateHighlighted) != 0;
  // The alpha follows the bits alone, not the state returned below. Clicked and highlighted with
  // only the clicked state defined paints the clicked state at the clicked-highlighted alpha.
  if (clicked)
    stateAlpha = alphas[highlighted ? kClickedHighlighted : kClicked];
  else if (focused)
    stateAlpha = alphas[highlighted ? kFocusedHighlighted : kFocused];
  else
    stateAlpha = alphas[highlighted ? kHighlighted : kNormal];
  // The tests run from the most specific state to the least, and a missing one falls through: a
  // clicked and focused control without a clicked state shows the focused one.
  if (clicked && highlighted && defined(kClickedHighlighted)) return kClickedHighlighted;
  if (clicked && defined(kClicked)) return kClicked;
  if (focused && highlighted && defined(kFocusedHighlighted)) return kFocusedHighlighted;
  if (focused && defined(kFocused)) return kFocused;
  if (highlighted && defined(kHighlighted)) return kHighlighted;
  return kNormal;
}

void YStateImageSet::PaintState(const YStyledControl& control, YDrawer& drawer, const YRect& rect,
                                std::uint8_t drawState, bool fill) {
  std::uint8_t alpha = 255;
  const std::int32_t state = ChooseState(drawState, alpha);
  states[static_cast<std::size_t>(state)].Paint(control, drawer, rect, alpha, fill);
}

void YStateImageSet::RotateClockwise() {
  for (YStateImage& state : states) state.RotateClockwise();
  std::swap(borderx, bordery);
  std::swap(contentoffsetx, contentoffsety);
  std::swap(deflayoutborderx, deflayoutbordery);
}

void YStateImageSet::ReduceOversampling() {
  YStateImage& normal = states[kNormal];
  for (std::int32_t i = 0; i < normal.images.GetCount(); ++i) {
    YSlicedImage& image = normal.images[i];
    const std::int32_t o = image.header.oversampling;
    if (o < 2) continue;
    image.bitmap.Rescale({std::max(1, image.bitmap.GetWidth() / o), std::max(1, image.bitmap.GetHeight() / o)}, 1);
    image.header.minw /= o;
    image.header.minh /= o;
    image.header.hcorner /= o;
    image.header.vcorner /= o;
    // The reset to 1 makes a second call skip this image instead of shrinking it again.
    image.header.oversampling = 1;
    // The image size describes the first image, as set by Finish, so only that one changes it.
    if (i == 0) normal.imageSize = {normal.imageSize.width / o, normal.imageSize.height / o};
  }
}

std::int32_t YStateImageSet::GetNormalOversampling() const {
  const YStateImage& normal = states[kNormal];
  return normal.images.IsEmpty() ? 1 : normal.images.First().header.oversampling;
}

YSize YStateImageSet::GetNormalSize() const {
  const YStateImage& normal = states[kNormal];
  return {normal.width, normal.valueLink != nullptr ? normal.width : normal.height};
}
