#pragma once

#include <cstdint>

// How a painter reads a 1024-point display spectrum at one pixel column: interpolated between two
// points while a column covers at most one point, the larger of two points up to three, else the
// maximum over the points the column covers, so that narrow peaks never fall between columns.
struct SpectrumColumnReader {
  enum class Kind { Interpolated, PairMax, RangeMax };

  // For E spectrum points per column.
  static SpectrumColumnReader ForPointsPerColumn(double pointsPerColumn);

  // The value at x (0 … 1 over the whole spectrum); x outside reads the nearest end, NaN the start.
  double Read(const float* spectrum, double x) const;

  Kind kind = Kind::Interpolated;
  // −1 interpolated, 0 pair maximum, else the points read on either side.
  std::int32_t halfWidth = -1;
};
