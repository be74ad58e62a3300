/*
 * Wraps the platform's real FFT: SetSize fetches the plans and sizes the work buffer that Forward
 * and Inverse then use. Until it has succeeded, or after Free, both transforms return without
 * touching the destination.
 */
#include "dsp/fft/YFFT.h"

#include <utility>

#include "foundation/system/YException.h"
#include "platform/vector/PlatformFFT.h"

void YFFT::SetSize(std::int32_t n) {
  if (n == size) return;
  const platform::VectorFFTPlans* newPlans = platform::VectorFFTGetPlans(n);
  if (newPlans == nullptr) throw YException("Invalid FFT size.");
  work.SetLength(platform::VectorFFTWorkLength(n));
  // Plans and size change only after the steps that can fail, so they keep matching each other.
  plans = newPlans;
  size = n;
  order = 0;
  while ((1 << order) < n) ++order;
}

void YFFT::Forward(const float* source, float* destination) {
  if (size == 0) return;
  platform::VectorFFTForwardToPerm(plans, source, destination, work.GetData());
}

void YFFT::Inverse(const float* source, float* destination) {
  if (size == 0) return;
  platform::VectorFFTInverseFromPerm(plans, source, destination, work.GetData(), normalized);
}

void YFFT::Swap(YFFT& other) noexcept {
  // The plans are shared tables and the work block moves by exchange: the whole record swaps.
  std::swap(*this, other);
}

void YFFT::Free() {
  work.Free();
  plans = nullptr;
  size = 0;
  order = 0;
}
