#pragma once

#include "foundation/containers/YAlignedArray.h"
#include "gui/editors/modulators/YStepBarDisplay.h"
#include "modulation/generator/YSignalGenerator.h"

// The step display of a signal generator: the sequence as the generator renders it, step types
// included, one point per pixel column at the largest sample of its share so no narrow peak is
// lost. Without a generator it paints the bars.
class YStepSequenceDisplay : public YStepBarDisplay {
 public:
  void Paint(YDisplayElementOwner& owner, YDrawer& drawer) override;

  // One sample per column of a plot pixels wide, for columns first to first + columns − 1:
  // column c stands at index j = (c × count) / pixels and takes the largest sample after the
  // previous column's index up to j; the first column takes its own.
  static void ColumnMaxima(const float* samples, std::int32_t count, std::int32_t pixels, std::int32_t first,
                           std::int32_t columns, float* maxima);

 private:
  float Render[YSignalGenerator::kLength] = {};
  YAlignedArray<float, 32> Maxima;
  YAlignedArray<YPointF, 32> Points;
};
