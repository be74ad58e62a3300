/*
 * Copies history rings into plain series in time order, so a later write to a ring shows only
 * after the next LoadHistory.
 */
#include "gui/controls/display/YCurveElement.h"

namespace {

// The ring {5, 6, 7, 8} with write position 2 gives 7, 8, 5, 6.
void Unroll(const std::vector<float>& ring, std::int32_t writePosition, std::vector<float>& series) {
  const std::size_t length = ring.size();
  if (length == 0) {
    series.assign(1, 0.0f);
    return;
  }
  // A position outside the ring (a ring shortened since) starts at its beginning.
  const std::size_t start =
      writePosition > 0 && static_cast<std::size_t>(writePosition) < length ? static_cast<std::size_t>(writePosition) : 0;
  series.resize(length);
  for (std::size_t i = 0; i < length; ++i) series[i] = ring[(start + i) % length];
}

}  // namespace

void YCurveElement::LoadHistory() {
  static const std::vector<float> empty;
  Unroll(FirstHistory != nullptr ? *FirstHistory : empty, FirstWritePosition, FirstSeries);
  // Without a second ring SecondSeries keeps what it held.
  if (SecondHistory != nullptr) Unroll(*SecondHistory, SecondWritePosition, SecondSeries);
}
