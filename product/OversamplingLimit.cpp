/*
 * Turns a largest oversampling factor into a power-of-two exponent.
 */
#include "product/OversamplingLimit.h"

namespace {

// 2^10 = 1024x, the last factor of YOversamplingParameter.
constexpr std::int32_t kLargestExponent = 10;

}  // namespace

std::int32_t OversamplingExponentLimit(std::int32_t maxOversampling) {
  if (maxOversampling < 2) return 0;
  std::int32_t exponent = 1;
  // 20 halves to 10, 5 and 2, giving exponent 4, so 16x.
  for (std::int32_t m = maxOversampling; m > 3; m /= 2) ++exponent;
  return exponent < kLargestExponent ? exponent : kLargestExponent;
}
