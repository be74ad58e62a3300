#pragma once

#include <cmath>
#include <cstdint>

// The display curves between a value's linear fraction of its range and the position a control
// shows: the roots spread the low end of the range over most of the travel. Forward maps the
// fraction to the position, Inverse back; a fraction below 0 counts as 0.
enum class YPositionCurve : std::uint8_t { Linear, SquareRoot, FourthRoot };

inline double CurveForward(YPositionCurve curve, double x) {
  switch (curve) {
    case YPositionCurve::SquareRoot:
      return std::sqrt(std::fmax(x, 0.0));
    case YPositionCurve::FourthRoot:
      return std::sqrt(std::sqrt(std::fmax(x, 0.0)));
    case YPositionCurve::Linear:
      break;
  }
  return x;
}

template <class T>
T CurveInverse(YPositionCurve curve, T x) {
  switch (curve) {
    case YPositionCurve::SquareRoot:
      return x * x;
    case YPositionCurve::FourthRoot: {
      const T square = x * x;
      return square * square;
    }
    case YPositionCurve::Linear:
      break;
  }
  return x;
}

// CurveInverse over a block in place; one plain loop per curve, which the compiler vectorises.
template <class T>
void CurveInverseBlock(YPositionCurve curve, T* values, std::int32_t count) {
  if (curve == YPositionCurve::SquareRoot) {
    for (std::int32_t i = 0; i < count; ++i) values[i] = values[i] * values[i];
  } else if (curve == YPositionCurve::FourthRoot) {
    for (std::int32_t i = 0; i < count; ++i) {
      const T square = values[i] * values[i];
      values[i] = square * square;
    }
  }
}

// offset + span × CurveInverse (x) over a block in place: a value's plain numbers of a block of
// positions in one pass.
template <class T>
void CurveToPlainBlock(YPositionCurve curve, T* values, std::int32_t count, T span, T offset) {
  if (curve == YPositionCurve::SquareRoot) {
    for (std::int32_t i = 0; i < count; ++i) values[i] = offset + span * (values[i] * values[i]);
  } else if (curve == YPositionCurve::FourthRoot) {
    for (std::int32_t i = 0; i < count; ++i) {
      const T square = values[i] * values[i];
      values[i] = offset + span * (square * square);
    }
  } else {
    for (std::int32_t i = 0; i < count; ++i) values[i] = offset + span * values[i];
  }
}
