#include "foundation/signal/YSignalWindow.h"

#include <algorithm>
#include <utility>

#include "foundation/signal/SignalWindowShapes.h"
#include "foundation/system/YException.h"

void YSignalWindow::Generate(std::int32_t newLength, std::int32_t newType, bool complement) {
  type = newType;
  sum = 0.0f;
  sumOfSquares = 0.0f;
  // The buffer's capacity rule is the table's: a power of two from 3 values on, shrinking too.
  values.SetCount(newLength);
  if (newLength < 1) return;
  const std::int32_t length = values.GetCount();
  float* table = values.GetItems();
  // A window that fails to generate reads as silence rather than as whatever the table held.
  std::fill(table, table + length, 0.0f);
  if (newType < 0 || newType >= kSignalWindowTypeCount) throw YException("Unknown signal window type.");
  FillSignalWindow(table, length, type, kaiserAttenuation);
  if (complement) {
    const std::int32_t half = length / 2;
    for (std::int32_t i = 0; i < half; ++i) table[i] = 1.0f - table[i + half];
  }
  double total = 0.0;
  double squares = 0.0;
  for (std::int32_t i = 0; i < length; ++i) {
    total += table[i];
    squares += static_cast<double>(table[i]) * table[i];
  }
  sum = static_cast<float>(total);
  sumOfSquares = static_cast<float>(squares);
}

void YSignalWindow::Swap(YSignalWindow& other) noexcept {
  values.Swap(other.values);
  std::swap(type, other.type);
  std::swap(sum, other.sum);
  std::swap(sumOfSquares, other.sumOfSquares);
  std::swap(kaiserAttenuation, other.kaiserAttenuation);
}

void YSignalWindow::Ensure(std::int32_t newLength, std::int32_t newType, bool complement) {
  if (newType != type || newLength != values.GetCount()) Generate(newLength, newType, complement);
}
