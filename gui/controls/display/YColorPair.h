/*
 * Answers each colour query from two stored ARGB values and ignores the position asked for;
 * scaling rewrites the stored alphas, so repeated scalings multiply up.
 */
#pragma once

#include <algorithm>
#include <cstdint>

#include "gui/drawing/drawer/YColorSource.h"

// The two-colour brush of the graph painters: the same two colours all along the graph.
class YColorPair : public YColorSource {
 public:
  YColorPair(std::uint32_t first, std::uint32_t second) : first(first), second(second) {}

  bool IsUniform() const override { return first == second; }
  std::uint32_t GetFirstColor(float) const override { return first; }
  std::uint32_t GetSecondColor(float) const override { return second; }
  void ScaleAlpha(float factor) override {
    first = Scaled(first, factor);
    second = Scaled(second, factor);
  }

 private:
  // Clamps, then truncates, and keeps the RGB bits: 0x80FFFFFF at factor 0.5 becomes 0x40FFFFFF,
  // and at 2.0 the alpha stops at 255.
  static std::uint32_t Scaled(std::uint32_t color, float factor) {
    const float alpha = std::clamp(static_cast<float>(color >> 24) * factor, 0.0f, 255.0f);
    return (static_cast<std::uint32_t>(alpha) << 24) | (color & 0x00FFFFFF);
  }

  std::uint32_t first;
  std::uint32_t second;
};
