/*
 * Each style query is passed to the same method of the inner drawer, so a chain of drawers hands
 * it inward until inner is null. There the answer is neutral: null, 0 or the value passed in.
 */
#include "gui/drawing/drawer/YDrawer.h"

const YAlphaMask* YDrawer::GetStyleIcon(std::int32_t index) {
  return inner != nullptr ? inner->GetStyleIcon(index) : nullptr;
}
const YBitmap* YDrawer::GetStyleSymbol(std::int32_t index) {
  return inner != nullptr ? inner->GetStyleSymbol(index) : nullptr;
}
const YFont* YDrawer::GetStyleFont(std::int32_t index) {
  return inner != nullptr ? inner->GetStyleFont(index) : nullptr;
}
std::uint32_t YDrawer::GetStyleColor(std::int32_t index) {
  return inner != nullptr ? inner->GetStyleColor(index) : 0;
}
// The fallback is the colour itself, as 0 would have alpha 0 and text in it would not be drawn.
std::uint32_t YDrawer::AdjustStyleColor(std::uint32_t color) {
  return inner != nullptr ? inner->AdjustStyleColor(color) : color;
}
std::int32_t YDrawer::GetStyleMetric(std::int32_t index) {
  return inner != nullptr ? inner->GetStyleMetric(index) : 0;
}
std::int32_t YDrawer::ScaleX(std::int32_t value) { return inner != nullptr ? inner->ScaleX(value) : value; }
std::int32_t YDrawer::ScaleY(std::int32_t value) { return inner != nullptr ? inner->ScaleY(value) : value; }
std::uint8_t YDrawer::GetStateFlags() { return inner != nullptr ? inner->GetStateFlags() : 0; }
// Without an inner drawer the flags are dropped, and GetStateFlags still gives 0.
void YDrawer::SetStateFlags(std::uint8_t flags) {
  if (inner != nullptr) inner->SetStateFlags(flags);
}
