#pragma once

#include <cstdint>

class YLockable;

// An order of up to 12 items kept as one number in the factorial number system, least
// significant digit first, so that the whole order fits one automatable value: the value is the
// number divided by 12! - 1. Every operation runs under the lock when one is set; SetCount and
// MoveItem take it again inside Decode and Encode, so the lock must be re-entrant
// (YCriticalSection).
class YPermutationOrder {
 public:
  static constexpr std::int32_t kMaxItems = 12;
  // 12! - 1: the value 1 stands for the largest number of twelve items.
  static constexpr std::int32_t kValueScale = 479001599;

  // The count held to 0..kMaxItems, number 0, the identity order.
  void SetCount(std::int32_t n);
  // The order from the number. Any number gives a valid order: what remains after the last digit
  // is ignored, so numbers of count! and above repeat smaller ones. A negative number reads as 0.
  void Decode();
  // The number from the order, the exact inverse of Decode. An order that is not a permutation
  // (an entry out of range or repeated) takes the first free item there, so it still encodes.
  void Encode();
  // Moves the item at position from to position to, shifting those between, then encodes.
  // Positions outside 0..count - 1 are ignored.
  void MoveItem(std::int32_t from, std::int32_t to);
  // The number from a normalised value in 0..1, rounded; a value that is not a number reads 0.
  static std::int32_t NumberFromNormalized(double normalized);
  // The normalised value of the number.
  double GetNormalized() const;

  std::int32_t GetCount() const { return count; }
  // The item shown at a position; -1 outside the count.
  std::int32_t ItemAt(std::int32_t position) const;

  std::int32_t number = 0;
  std::int32_t order[kMaxItems] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  YLockable* lock = nullptr;

 private:
  std::int32_t count = 0;
};
