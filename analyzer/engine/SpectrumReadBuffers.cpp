#include "analyzer/engine/SpectrumReadBuffers.h"

#include <algorithm>
#include <utility>

#include "analyzer/engine/YAnalysisLayout.h"

void YSpectrumReadBuffers::Size(std::int32_t n, std::int32_t workLength) {
  magnitudes.SetLength(std::max(n / 2, 1));
  copy.SetLength(std::max(n / 2, 1));
  blend.SetLength(YAnalysisLayout::kDisplayPoints);
  work.SetLength(std::max(workLength, 1));
}

void YSpectrumReadBuffers::Swap(YSpectrumReadBuffers& other) noexcept {
  // Each buffer moves by exchange, so the set swaps as one record.
  std::swap(*this, other);
}
