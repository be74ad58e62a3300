#pragma once

#include <cstdint>

#include "foundation/graphics/YRect.h"

// Corner types of frame shapes; style definitions name them by the texts of
// CornerTypeKeywords (gui/styles), whose position is the value.
enum YCornerType : std::int32_t {
  kCornerNormal = 0,
  kCornerRound = 1,
  kCornerRoundExterior = 2,
  kCornerRoundLeftLine = 3,
  kCornerRoundRightLine = 4,
  kCornerRoundLeftRightLine = 5,
  kCornerRoundTopLine = 6,
  kCornerRoundBottomLine = 7,
  kCornerRoundTopBottomLine = 8,
  kCornerTriangle = 9,
  kCornerTriangleExterior = 10,
};

// Gradient types of frame-shape fills (A the fill colour, B the second), named by the texts of
// GradientTypeKeywords (gui/styles). The doubles run A to B to A across the two halves.
enum YGradientType : std::int32_t {
  kGradientVertical = 0,
  kGradientVerticalInverted = 1,
  kGradientVerticalDouble = 2,
  kGradientVerticalDoubleInverted = 3,
  kGradientHorizontal = 4,
  kGradientHorizontalInverted = 5,
  kGradientHorizontalDouble = 6,
  kGradientHorizontalDoubleInverted = 7,
};

// The direction argument of the gradient fills: 1 changes the colour from column to column,
// every other value from row to row (the frame shapes pass 2).
constexpr std::int32_t kGradientColumns = 1;
constexpr std::int32_t kGradientRows = 2;

// A rectangle with an optional fill (one colour, or a gradient when the second fill colour
// differs in any bit) and an optional border; each is drawn only when its colour's alpha is not
// 0. The types are kept as read from a style, so unknown values reach YDrawer::PaintShape.
struct YFrameShape {
  YRect rect;
  std::int32_t borderMode = 1;
  std::int32_t fillMode = 1;
  std::int32_t borderWidth = 0;
  // Used by the round and triangle corners.
  std::int32_t cornerSize = 0;
  std::uint32_t borderColor = 0;
  std::uint32_t fillColor = 0;
  std::uint32_t secondFillColor = 0;
  std::int32_t gradientType = kGradientVertical;
  std::int32_t cornerType = kCornerNormal;
};
