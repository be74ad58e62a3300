#pragma once

// value limited to [low, high]; a value that is not a number gives low, so a stored NaN cannot
// reach a design.
constexpr double Bounded(double value, double low, double high) {
  if (!(value >= low)) return low;
  return value > high ? high : value;
}

// value limited to [0, 1]; NaN gives 0.
constexpr double UnitBounded(double value) { return Bounded(value, 0.0, 1.0); }
