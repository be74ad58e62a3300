/*
 * Binds a parameter record to kernels picked at compile time, so a concrete segment only fills
 * Parameters in its constructor and supplies GetValue. Each virtual override looks up its slot and
 * passes on the record's address, the buffers or ramp, and the count. The first template covers
 * the maps and leaves the fills to its derived class; the second adds them.
 */
#pragma once

#include "dsp/curves/YCurveSegment.h"
#include "dsp/kernels/SimdKernelTable.h"

// The segment classes whose maps are single calls of two curve kernels on their parameter record.
template <typename Curve, KernelSlot MapFloatSlot, KernelSlot MapDoubleSlot>
class YMappedSegment : public YCurveSegment {
 public:
  void MapFloat(float* output, const float* input, std::int32_t count) const override {
    if (count > 0) SimdKernelTable::Get<MapFloatSlot>()(&Parameters, output, input, count);
  }
  void MapDouble(double* output, const double* input, std::int32_t count) const override {
    if (count > 0) SimdKernelTable::Get<MapDoubleSlot>()(&Parameters, output, input, count);
  }

  Curve Parameters{};

 protected:
  explicit YMappedSegment(double end) : YCurveSegment(end) {}
  // Protected and non-virtual, so a segment cannot be deleted through this type and keeps no
  // destructor work.
  ~YMappedSegment() = default;
  YMappedSegment(const YMappedSegment&) = default;
  YMappedSegment& operator=(const YMappedSegment&) = default;
};

// ... whose fills are single kernel calls too.
template <typename Curve, KernelSlot FillFloatSlot, KernelSlot FillDoubleSlot, KernelSlot MapFloatSlot,
          KernelSlot MapDoubleSlot>
class YKernelSegment : public YMappedSegment<Curve, MapFloatSlot, MapDoubleSlot> {
 public:
  void FillFloat(float* output, double start, double step, std::int32_t count) const override {
    // Parameters sits in a base that depends on the template arguments, so it is found only
    // through this->.
    if (count > 0) SimdKernelTable::Get<FillFloatSlot>()(&this->Parameters, output, start, step, count);
  }
  void FillDouble(double* output, double start, double step, std::int32_t count) const override {
    if (count > 0) SimdKernelTable::Get<FillDoubleSlot>()(&this->Parameters, output, start, step, count);
  }

 protected:
  explicit YKernelSegment(double end) : YMappedSegment<Curve, MapFloatSlot, MapDoubleSlot>(end) {}
  ~YKernelSegment() = default;
  YKernelSegment(const YKernelSegment&) = default;
  YKernelSegment& operator=(const YKernelSegment&) = default;
};
