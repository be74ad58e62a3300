#include "gui/editors/analysis/SpectrumColumnReader.h"

#include <algorithm>

namespace {
constexpr std::int32_t kPoints = 1024;
}  // namespace

SpectrumColumnReader SpectrumColumnReader::ForPointsPerColumn(double e) {
  if (!(e > 1.0)) return {Kind::Interpolated, -1};
  if (e <= 3.0) return {Kind::PairMax, 0};
  return {Kind::RangeMax, static_cast<std::int32_t>(std::min(e, 4096.0)) / 2};
}

double SpectrumColumnReader::Read(const float* d, double x) const {
  const double at = x * (kPoints - 1);
  if (!(at == at)) return d[0];
  const std::int32_t p = std::clamp(static_cast<std::int32_t>(std::clamp(at, -1.0, 2048.0)), 0, kPoints - 2);
  switch (kind) {
    case Kind::Interpolated:
      return d[p] + (d[p + 1] - d[p]) * static_cast<float>(std::clamp(at - p, 0.0, 1.0));
    case Kind::PairMax:
      return std::max(d[p], d[p + 1]);
    case Kind::RangeMax: {
      const std::int32_t lo = std::max(p - halfWidth, 0), hi = std::min(p + halfWidth, kPoints - 1);
      return *std::max_element(d + lo, d + hi + 1);
    }
  }
  return 0.0;
}
