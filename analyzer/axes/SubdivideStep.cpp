/*
 * Splits a major axis step into three finer ones and ranks values by the coarsest step they fall
 * on. Steps of an axis rule go through SubdivideStep first, and AxisLevelOf then takes remainders
 * by the result, so the major step must be at least 1.
 */
#include "analyzer/axes/SubdivideStep.h"

#include <initializer_list>

namespace {

// The step divided by the first of the divisors that divides it; the step itself when none does.
std::int32_t Divide(std::int32_t step) {
  for (const std::int32_t divisor : {5, 6, 8, 4, 9, 3, 2}) {
    if (step % divisor == 0) return step / divisor;
  }
  return step;
}

}  // namespace

YAxisSteps SubdivideStep(std::int32_t major) {
  if (major < 10) return {1, 1, 1};
  // Fixed splits where the division rule would often give less round ones: 20 would become 4, 1, 1
  // instead of 5, 1, 1.
  switch (major) {
    case 10:
    case 12:
      return {2, 1, 1};
    case 20:
    case 25:
      return {5, 1, 1};
    case 50:
      return {10, 2, 1};
    case 60:
    case 100:
      return {20, 5, 1};
    case 180:
      return {60, 10, 2};
    default:
      break;
  }
  const std::int32_t first = Divide(major);
  // A repeat ends the split: 14 gives 7, which nothing divides, so the result is 7, 7, 7.
  if (first == major) return {major, major, major};
  const std::int32_t second = Divide(first);
  if (second == first) return {first, first, first};
  return {first, second, Divide(second)};
}

std::int8_t AxisLevelOf(std::int64_t v, std::int32_t major, const YAxisSteps& steps) {
  // Coarsest first, because a multiple of the major step is also one of the finer steps. Under 100
  // (20, 5, 1), 40 is level 1 and 25 is level 2.
  if (v % major == 0) return 0;
  if (v % steps.level1 == 0) return 1;
  if (v % steps.level2 == 0) return 2;
  return 3;
}
