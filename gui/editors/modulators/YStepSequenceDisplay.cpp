/*
 * Draws the sequence as the curve the generator would produce, or falls back to the inherited bars
 * without one. Paint renders a copy of the generator's edited settings into Render, ColumnMaxima
 * reduces that to one value per visible column, and the same columns become the points of both the
 * filled graph and the line over it.
 */
#include "gui/editors/modulators/YStepSequenceDisplay.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "gui/controls/display/YColorPair.h"
#include "gui/controls/display/YDisplayElementOwner.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YClipScope.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "platform/vector/PlatformVectorAnalysis.h"

void YStepSequenceDisplay::ColumnMaxima(const float* samples, std::int32_t count, std::int32_t pixels,
                                        std::int32_t first, std::int32_t columns, float* maxima) {
  std::int64_t previous = -1;
  for (std::int32_t c = 0; c < columns; ++c) {
    // With 1000 samples over 100 pixels column 3 ends at sample 30 and covers 21 to 30. The
    // product is formed in 64 bits, and the clamp holds columns outside the plot to the first or
    // last sample.
    const std::int64_t j = std::clamp<std::int64_t>((static_cast<std::int64_t>(first + c) * count) / pixels, 0, count - 1);
    // A plot wider than the sample count repeats indices, which would leave VectorMax an empty
    // run.
    if (c == 0 || j <= previous) {
      maxima[c] = samples[j];
    } else {
      platform::VectorMax(samples + previous + 1, static_cast<int>(j - previous), &maxima[c]);
    }
    previous = j;
  }
}

void YStepSequenceDisplay::Paint(YDisplayElementOwner& owner, YDrawer& drawer) {
  if (Generator == nullptr) {
    YStepBarDisplay::Paint(owner, drawer);
    return;
  }
  const Mapped mapped = Map(owner);
  const YRect& plot = mapped.plot;
  YClipScope clip(drawer, plot);
  if (clip.IsEmpty() || plot.IsEmpty()) return;
  const YRect visible = drawer.GetClipRect();
  // The values shown, rendered as the generator renders its own.
  YSignalGenerator::ShapeSettings settings = Generator->Edited;
  const std::int32_t n = GetStepCount();
  // The display's values go into the local copy, not into Edited.
  for (std::int32_t i = 0; i < n; ++i) settings.StepValues[i] = Values[i];
  Generator->RenderSteps(settings, Render, 1.0);

  const std::int32_t columns = visible.right - visible.left + 1;
  Maxima.SetCount(columns);
  ColumnMaxima(Render, YSignalGenerator::kLength, plot.right - plot.left + 1, visible.left - plot.left, columns,
               Maxima.GetItems());
  Points.SetCount(columns);
  for (std::int32_t c = 0; c < columns; ++c) {
    const double s = std::clamp(static_cast<double>(Maxima[c]), -1.0, 1.0);
    Points[c] = YPointF{static_cast<double>(visible.left + c), mapped.values.ToScreen((s + 1.0) / 2.0)};
  }
  const std::uint32_t colour = GetColor(drawer);
  const std::uint32_t a = colour >> 24;
  const std::uint32_t fillColour = (colour & 0x00FFFFFFu) | ((((a + 1) * 100) >> 8) << 24);
  const YColorPair fill(fillColour, fillColour);
  // A sample of 0 maps to 0.5, so the fill grows up or down from the zero level.
  const auto middle = static_cast<std::int32_t>(std::lround(mapped.values.ToScreen(0.5)));
  drawer.PaintHorizontalGraph(Points, middle, fill, kPaintAlphaBlend, YPoint{});
  drawer.PaintHorizontalPolyLine(std::span<const YPointF>(Points.GetItems(), Points.GetCount()),
                                 YPen{colour, drawer.ScaleX(2), kPaintAlphaBlend}, YPoint{});
}
