/*
 * Forwards style queries to one style, adding the owner and the state flags held here to those for
 * icons, symbols, fonts and colours.
 */
#include "gui/drawing/drawer/YDrawStyleContext.h"

// The owner's draw state is read once, here; later changes to it reach the queries only through
// SetStateFlags.
YDrawStyleContext::YDrawStyleContext(YDrawerStyle* style, const YDrawOwner* owner)
    : style(style), owner(owner), stateFlags(owner != nullptr ? owner->GetDrawState() : 0) {}

std::uint8_t YDrawStyleContext::InitialTextShadowStrength() const {
  // The null tests must come first, since the owner is dereferenced in the same condition.
  if (style == nullptr || owner == nullptr || !owner->HasTextShadow()) return 0;
  return style->GetTextShadowStrength(owner);
}

// Without a style a query has nothing to ask: it gives the neutral answer.
const YAlphaMask* YDrawStyleContext::GetIcon(std::int32_t index) const {
  return style != nullptr ? style->GetIcon(index, owner, stateFlags) : nullptr;
}

const YBitmap* YDrawStyleContext::GetSymbol(std::int32_t index) const {
  return style != nullptr ? style->GetSymbol(index, owner, stateFlags) : nullptr;
}

const YFont* YDrawStyleContext::GetFont(std::int32_t index) const {
  // Only -1 is replaced: with an owner whose font index is 3 the style is asked for font 3, while
  // -2 goes through unchanged.
  if (index == -1) index = owner != nullptr ? owner->GetFontIndex() : 0;
  return style != nullptr ? style->GetFont(index, owner, stateFlags) : nullptr;
}

std::uint32_t YDrawStyleContext::GetColor(std::int32_t index) const {
  // In 0xAARRGGBB, 0 has alpha 0, so the fallback is fully transparent.
  return style != nullptr ? style->GetColor(index, owner, stateFlags) : 0;
}

std::uint32_t YDrawStyleContext::AdjustColor(std::uint32_t color) const {
  return style != nullptr ? style->AdjustColor(color, owner, stateFlags) : color;
}

std::int32_t YDrawStyleContext::GetMetric(std::int32_t index) const {
  return style != nullptr ? style->GetMetric(index) : 0;
}

std::int32_t YDrawStyleContext::ScaleX(std::int32_t value) const {
  return style != nullptr ? style->ScaleX(value) : value;
}

std::int32_t YDrawStyleContext::ScaleY(std::int32_t value) const {
  return style != nullptr ? style->ScaleY(value) : value;
}
