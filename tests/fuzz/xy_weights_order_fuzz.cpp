// Bank counts, weight exponents and points come from stored multiparameters and pad descriptions,
// order values from automation and state: whatever they hold, every bank weight must be finite
// and in 0..1, and an order value must decode to a permutation that encodes back to its number.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "gui/controls/standard/YPermutationOrder.h"
#include "tests/fuzz/FuzzCheck.h"
#include "values/XYBankWeights.h"

namespace {

template <class T>
T Take(const std::uint8_t*& data, std::size_t& size) {
  T value{};
  const std::size_t n = size < sizeof value ? size : sizeof value;
  std::memcpy(&value, data, n);
  data += n;
  size -= n;
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto count = Take<std::int32_t>(data, size);
  const auto x = Take<double>(data, size);
  const auto y = Take<double>(data, size);
  const auto exponent = Take<double>(data, size);
  const auto orderCount = Take<std::int32_t>(data, size);
  const auto orderValue = Take<double>(data, size);

  double weights[kMaxXYBanks + 1];
  double xs[kMaxXYBanks + 1];
  double ys[kMaxXYBanks + 1];
  weights[kMaxXYBanks] = xs[kMaxXYBanks] = ys[kMaxXYBanks] = -1.0;
  ComputeXYBankWeights(count, x, y, exponent, weights, xs, ys);
  // Nothing is written past the most banks there are.
  FuzzCheck(weights[kMaxXYBanks] == -1.0 && xs[kMaxXYBanks] == -1.0 && ys[kMaxXYBanks] == -1.0);
  const std::int32_t held = count < 0 ? 0 : count > kMaxXYBanks ? kMaxXYBanks : count;
  for (std::int32_t i = 0; i < held; ++i)
    FuzzCheck(std::isfinite(weights[i]) && weights[i] >= 0.0 && weights[i] <= 1.0 + 1e-12);

  YPermutationOrder order;
  order.SetCount(orderCount);
  order.number = YPermutationOrder::NumberFromNormalized(orderValue);
  order.Decode();
  bool seen[YPermutationOrder::kMaxItems] = {};
  for (std::int32_t p = 0; p < order.GetCount(); ++p) {
    const std::int32_t item = order.ItemAt(p);
    FuzzCheck(item >= 0 && item < order.GetCount() && !seen[item]);
    seen[item] = true;
  }
  const std::int32_t number = order.number;
  order.Encode();
  order.Decode();
  const std::int32_t again = order.number;
  order.Encode();
  FuzzCheck(order.number == again && order.number >= 0 && (order.GetCount() == 0 || number >= order.number));
  return 0;
}
