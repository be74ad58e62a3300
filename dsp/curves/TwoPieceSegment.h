#pragma once

#include <cmath>

#include "dsp/curves/KernelSegment.h"

// The segment classes made of two halves split at the middle x. The maps choose the half per
// element in one kernel; a fill runs the half kernel once on each side of the split.
template <typename Curve, KernelSlot FillFloatSlot, KernelSlot FillDoubleSlot, KernelSlot MapFloatSlot,
          KernelSlot MapDoubleSlot>
class YTwoPieceSegment : public YMappedSegment<Curve, MapFloatSlot, MapDoubleSlot> {
 public:
  void FillFloat(float* output, double start, double step, std::int32_t count) const override {
    Fill<FillFloatSlot>(output, start, step, count);
  }
  void FillDouble(double* output, double start, double step, std::int32_t count) const override {
    Fill<FillDoubleSlot>(output, start, step, count);
  }

 protected:
  explicit YTwoPieceSegment(double end) : YMappedSegment<Curve, MapFloatSlot, MapDoubleSlot>(end) {}
  ~YTwoPieceSegment() = default;
  YTwoPieceSegment(const YTwoPieceSegment&) = default;
  YTwoPieceSegment& operator=(const YTwoPieceSegment&) = default;

 private:
  template <KernelSlot Slot, typename Sample>
  void Fill(Sample* output, double start, double step, std::int32_t count) const {
    if (count <= 0) return;
    const Curve& halves = this->Parameters;
    if (start < halves.split) {
      // The samples up to the split, worked out in double so that any step stays defined.
      const double upToSplit = std::trunc((halves.split - start) / step) + 1.0;
      const std::int32_t first =
          upToSplit < count ? (upToSplit > 0.0 ? static_cast<std::int32_t>(upToSplit) : 0) : count;
      SimdKernelTable::Get<Slot>()(&halves.first, output, start, step, first);
      count -= first;
      output += first;
      start += first * step;
    }
    if (count > 0) SimdKernelTable::Get<Slot>()(&halves.second, output, start, step, count);
  }
};
