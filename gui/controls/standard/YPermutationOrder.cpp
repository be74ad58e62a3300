/*
 * Converts an order of items to a single number and back. Both fields are public and must be kept
 * in step: after writing the number call Decode, after writing the order call Encode. SetCount and
 * MoveItem do this themselves.
 */
#include "gui/controls/standard/YPermutationOrder.h"

#include <algorithm>
#include <cmath>

#include "foundation/threads/YLocker.h"

void YPermutationOrder::SetCount(std::int32_t n) {
  YLocker locker(lock);
  count = std::clamp(n, 0, kMaxItems);
  number = 0;
  Decode();
}

void YPermutationOrder::Decode() {
  // With no items the last line would write before the start of the array.
  if (count == 0) return;
  YLocker locker(lock);
  std::int32_t left[kMaxItems];
  for (std::int32_t i = 0; i < count; ++i) left[i] = i;
  std::int32_t remaining = count;
  std::int32_t n = std::max(number, 0);
  for (std::int32_t p = 0; p + 1 < count; ++p) {
    // Three items and number 5: 5 % 3 = 2 takes item 2 and leaves 1; 1 % 2 = 1 takes item 1 of {0,
    // 1}; item 0 remains, giving {2, 1, 0}.
    const std::int32_t radix = count - p;
    const std::int32_t digit = n % radix;
    n /= radix;
    order[p] = left[digit];
    std::copy(left + digit + 1, left + remaining, left + digit);
    --remaining;
  }
  order[count - 1] = left[0];
}

void YPermutationOrder::Encode() {
  YLocker locker(lock);
  std::int32_t left[kMaxItems];
  for (std::int32_t i = 0; i < count; ++i) left[i] = i;
  std::int32_t remaining = count;
  std::int32_t result = 0;
  std::int32_t weight = 1;
  for (std::int32_t p = 0; p < count; ++p) {
    const std::int32_t* found = std::find(left, left + remaining, order[p]);
    const std::int32_t digit = found == left + remaining ? 0 : static_cast<std::int32_t>(found - left);
    result += digit * weight;
    // Weights for three items run 1, 3, 6. With twelve the last product is 12! = 479001600, which
    // still fits 32 bits.
    weight *= count - p;
    std::copy(left + digit + 1, left + remaining, left + digit);
    --remaining;
  }
  number = result;
}

void YPermutationOrder::MoveItem(std::int32_t from, std::int32_t to) {
  YLocker locker(lock);
  if (from < 0 || from >= count || to < 0 || to >= count) return;
  const std::int32_t moved = order[from];
  // The ranges overlap, so the copy direction follows the shift.
  if (from < to)
    std::copy(order + from + 1, order + to + 1, order + from);
  else if (to < from)
    std::copy_backward(order + to, order + from, order + from + 1);
  order[to] = moved;
  Encode();
}

std::int32_t YPermutationOrder::NumberFromNormalized(double normalized) {
  // Infinities read as 0 too, the positive one included.
  if (!std::isfinite(normalized)) return 0;
  return static_cast<std::int32_t>(std::clamp(normalized, 0.0, 1.0) * kValueScale + 0.5);
}

double YPermutationOrder::GetNormalized() const { return std::clamp(number * (1.0 / kValueScale), 0.0, 1.0); }

std::int32_t YPermutationOrder::ItemAt(std::int32_t position) const {
  return position >= 0 && position < count ? order[position] : -1;
}
