#pragma once

#include <cstdint>

// The finer steps of an axis under a major step: the marks of level 1 and 2 sit on their
// multiples, and the axis advances by the finest.
struct YAxisSteps {
  std::int32_t level1;
  std::int32_t level2;
  std::int32_t finest;
};

// 10 → 2, 1, 1; 30 → 6, 1, 1; 1000 → 200, 40, 8; a step that none of 5, 6, 8, 4, 9, 3, 2 divides
// keeps itself on every level (11 → 11, 11, 11).
YAxisSteps SubdivideStep(std::int32_t major);

// The level of value v under the major step and its subdivision: 0 on multiples of the major
// step, 1 and 2 on those of the finer steps, else 3.
std::int8_t AxisLevelOf(std::int64_t v, std::int32_t major, const YAxisSteps& steps);
