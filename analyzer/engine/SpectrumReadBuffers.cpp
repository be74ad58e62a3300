#include "analyzer/engine/SpectrumReadBuffers.h"

#include <algorithm>

#include "analyzer/engine/YAnalysisLayout.h"

void YSpectrumReadBuffers::Size(std::int32_t n, std::int32_t workLength) {
  magnitudes.SetLength(std::max(n / 2, 1));
  copy.SetLength(std::max(n / 2, 1));
  blend.SetLength(YAnalysisLayout::kDisplayPoints);
  work.SetLength(std::max(workLength, 1));
}

void YSpectrumReadBuffers::Swap(YSpectrumReadBuffers& other) noexcept {
  magnitudes.Swap(other.magnitudes);
  copy.Swap(other.copy);
  blend.Swap(other.blend);
  work.Swap(other.work);
}
