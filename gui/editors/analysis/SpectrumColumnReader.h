#pragma once

#include <algorithm>
#include <cstdint>

// How a painter reads a 1024-point display spectrum at one pixel column: interpolated between two
// points while a column covers at most one point, the larger of two points up to three, else the
// maximum over the points the column covers, so that narrow peaks never fall between columns.
struct SpectrumColumnReader {
  enum class Kind { Interpolated, PairMax, RangeMax };

  // For E spectrum points per column.
  static SpectrumColumnReader ForPointsPerColumn(double pointsPerColumn);

  // The value at x (0 … 1 over the whole spectrum); x outside reads the nearest end, NaN the start.
  // Inline: painters call it for every pixel column of every row.
  double Read(const float* spectrum, double x) const {
    constexpr std::int32_t kPoints = 1024;
    const double at = x * (kPoints - 1);
    if (!(at == at)) return spectrum[0];
    const std::int32_t p = std::clamp(static_cast<std::int32_t>(std::clamp(at, -1.0, 2048.0)), 0, kPoints - 2);
    switch (kind) {
      case Kind::Interpolated:
        return spectrum[p] + (spectrum[p + 1] - spectrum[p]) * static_cast<float>(std::clamp(at - p, 0.0, 1.0));
      case Kind::PairMax:
        return std::max(spectrum[p], spectrum[p + 1]);
      case Kind::RangeMax: {
        const std::int32_t lo = std::max(p - halfWidth, 0), hi = std::min(p + halfWidth, kPoints - 1);
        return *std::max_element(spectrum + lo, spectrum + hi + 1);
      }
    }
    return 0.0;
  }

  Kind kind = Kind::Interpolated;
  // −1 interpolated, 0 pair maximum, else the points read on either side.
  std::int32_t halfWidth = -1;
};
