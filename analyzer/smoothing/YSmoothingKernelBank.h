#pragma once

#include <cstdint>

#include "analyzer/smoothing/YSmoothingKernel.h"
#include "dsp/curves/YEnvelope.h"
#include "dsp/curves/YEnvelopeCurve.h"
#include "dsp/primitives/AlignedFloats.h"
#include "foundation/containers/YOwnedPointerArray.h"
#include "foundation/threads/YCriticalSection.h"

// The kernels that smooth a display spectrum along its grid, from the narrowest width to the
// widest with quadratically growing widths, and the envelope "SmoothnessEnv" that picks, at each
// grid position 0 … 1, a place between the narrowest (0) and the widest (1). The smoothing passes
// take the lock and compile the envelope into the curve, which a change of kernels clears; whoever
// changes the kernels holds the lock.
class YSmoothingKernelBank {
 public:
  YSmoothingKernelBank();
  YSmoothingKernelBank(const YSmoothingKernelBank&) = delete;
  YSmoothingKernelBank& operator=(const YSmoothingKernelBank&) = delete;

  // Widths from max(narrow, 1) to max(wide, that): g + 1 kernels with g = ceil(log2(wide / narrow)),
  // one kernel when g = 0 and the width exceeds 1, else none. Nothing when both widths are as they
  // were (within 1e-10). A width that is not finite counts as 1.
  void SetWidthRange(double narrow, double wide);
  // Appends kernels of width 1 up to n; shrinking deletes the surplus only with deleteSurplus.
  void Resize(std::int32_t n, bool deleteSurplus);
  // Drops the kernels from max(n, 0) on (deleting them unless detachOnly); nothing when n exceeds
  // the count.
  void Truncate(std::int32_t n, bool detachOnly);
  void Clear();

  // dst = src smoothed by the kernels, each point blending the two kernels its envelope position
  // falls between (0 the narrowest, 1 the widest, quadratic between). src and dst may be the same.
  void SmoothAverage(const float* src, float* dst, std::int32_t n, bool allowFast);
  // The same with the weighted maximum of every kernel.
  void SmoothPeak(const float* src, float* dst, std::int32_t n);

  std::int32_t GetCount() const { return kernels.GetCount(); }
  YSmoothingKernel& GetKernel(std::int32_t index) { return *kernels[index]; }
  double GetWidest() const { return widest; }
  double GetNarrowest() const { return narrowest; }
  YEnvelopeCurve& GetCurve() { return curve; }
  YEnvelope& GetSmoothnessEnvelope() { return *smoothnessEnvelope; }
  // The passes read envelope (which must outlive the bank) in place of the bank's own.
  void UseSmoothnessEnvelope(YEnvelope& envelope) { smoothnessEnvelope = &envelope; }
  AlignedFloats& GetPositions() { return positions; }
  YCriticalSection& GetLock() { return lock; }

 private:
  YOwnedPointerArray<YSmoothingKernel> kernels;
  double widest = 0.0;
  double narrowest = 0.0;
  YEnvelopeCurve curve;
  AlignedFloats positions;
  YCriticalSection lock;
  YEnvelope smoothnessEnv;
  YEnvelope* smoothnessEnvelope = &smoothnessEnv;
  std::int32_t positionCount = 0;
  AlignedFloats spectra;

  template <typename Apply>
  void Smooth(const float* src, float* dst, std::int32_t n, Apply apply);
  void ComputePositions(std::int32_t n);
};
