/*
 * Keeps sources and names in step: entry i of one belongs to entry i of the other, so AddValue
 * also adds through AddReference.
 */
#include "plugin/links/YExpressionVariables.h"

#include <bit>

const double* YExpressionVariables::AddReference(const YString& name, const double* source) {
  sources.Append(source);
  names.Add(name);
  return source;
}

double* YExpressionVariables::AddValue(const YString& name, double initial) {
  double* own = &ownValues.emplace_back(initial);
  AddReference(name, own);
  return own;
}

void YExpressionVariables::Reserve(std::int32_t n) {
  if (n <= 0) {
    if (sources.IsEmpty()) Clear();
    return;
  }
  if (n <= 16 || n <= sources.GetCapacity()) return;
  // Rounded up to a power of two: 17 variables make room for 32.
  sources.SetCapacity(static_cast<std::int32_t>(std::bit_ceil(static_cast<std::uint32_t>(n))));
}

void YExpressionVariables::Clear() {
  sources.Clear(true);
  names.Clear();
  ownValues.clear();
  ownValues.shrink_to_fit();
}
