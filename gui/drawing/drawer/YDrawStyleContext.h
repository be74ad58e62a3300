#pragma once

#include <cstdint>

#include "gui/drawing/drawer/YDrawerTypes.h"

// The style, the control being painted and its state flags: what the style queries of a drawer
// with its own style context pass on.
class YDrawStyleContext {
 public:
  // The state flags start as the owner's draw state (without an owner the creator sets them).
  YDrawStyleContext(YDrawerStyle* style, const YDrawOwner* owner);

  // The style's text-shadow strength when the owner asks for a text shadow, otherwise 0.
  std::uint8_t InitialTextShadowStrength() const;

  const YAlphaMask* GetIcon(std::int32_t index) const;
  const YBitmap* GetSymbol(std::int32_t index) const;
  // -1 stands for the owner's own font index (0 without an owner).
  const YFont* GetFont(std::int32_t index) const;
  std::uint32_t GetColor(std::int32_t index) const;
  std::uint32_t AdjustColor(std::uint32_t color) const;
  std::int32_t GetMetric(std::int32_t index) const;
  std::int32_t ScaleX(std::int32_t value) const;
  std::int32_t ScaleY(std::int32_t value) const;
  std::uint8_t GetStateFlags() const { return stateFlags; }
  void SetStateFlags(std::uint8_t flags) { stateFlags = flags; }
  const YDrawOwner* GetOwner() const { return owner; }

 private:
  YDrawerStyle* style;
  const YDrawOwner* owner;
  std::uint8_t stateFlags;
};
