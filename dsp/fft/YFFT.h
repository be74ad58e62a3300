#pragma once

#include <cstdint>

#include "dsp/primitives/AlignedFloats.h"

namespace platform {
struct VectorFFTPlans;
}

// A real FFT of one power-of-two size in the Perm layout [R0, R(N/2), Re1, Im1, …]: forward
// unscaled, inverse divided by the size when normalised. The plans are the process's shared ones;
// the object owns only its work buffer, so a size change belongs off the audio thread, and the
// transforms allocate nothing.
class YFFT {
 public:
  YFFT() = default;
  YFFT(const YFFT&) = delete;
  YFFT& operator=(const YFFT&) = delete;
  YFFT(YFFT&&) noexcept = default;
  YFFT& operator=(YFFT&&) noexcept = default;

  // Prepares size n: the shared plans (made on first use of the size) and the work buffer.
  // An unchanged size takes no lock and allocates nothing. A size that is not a power of two from
  // 2 on raises "Invalid FFT size." and keeps the old size.
  void SetSize(std::int32_t n);
  std::int32_t GetSize() const { return size; }
  // log2 of the size; 0 while there is none.
  std::int32_t GetOrder() const { return order; }

  // Whether the inverse divides by the size.
  void SetNormalized(bool divideInverse) { normalized = divideInverse; }
  bool IsNormalized() const { return normalized; }
  // A factor the owner applies after its inverse transforms when it differs from 1.
  void SetScale(double factor) { scale = factor; }
  double GetScale() const { return scale; }

  // Transform size samples; source and destination may be the same block and need no
  // alignment. Nothing happens while there is no size.
  void Forward(const float* source, float* destination);
  void Inverse(const float* source, float* destination);
  void Forward(float* samples) { Forward(samples, samples); }
  void Inverse(float* spectrum) { Inverse(spectrum, spectrum); }

  // Releases the work buffer; the size becomes 0.
  void Free();
  // Exchanges sizes, plans and work buffers with other, so a size can be prepared aside and
  // taken over without allocating.
  void Swap(YFFT& other) noexcept;

 private:
  const platform::VectorFFTPlans* plans = nullptr;
  AlignedFloats work;
  std::int32_t size = 0;
  std::int32_t order = 0;
  bool normalized = false;
  double scale = 1.0;
};
