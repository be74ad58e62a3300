#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/containers/YAlignedArray.h"
#include "foundation/graphics/YPoint.h"
#include "gui/controls/base/YControl.h"
#include "modulation/generator/YSignalGenerator.h"

// One period of a signal generator's waveform as a filled curve around a centre line, with the
// playing position as a marker and the custom sample's depth as text. Dragging sideways shifts the
// shape's phase endlessly (the pointer is put back after each move), the wheel nudges it by 0.01
// a notch and a double click sets it to 0; without a phase the viewer only shows. GUI thread; the
// generator renders into the viewer's own table at every paint.
class YSignalGeneratorViewer : public YControl {
 public:
  static constexpr std::int32_t kTableSize = YSignalGenerator::kLength + 3;
  static constexpr double kWheelStep = 0.01;

  YSignalGeneratorViewer(YControl* parent, const YString& name);

  // Not owned; null shows a flat line.
  void SetGenerator(YSignalGenerator* generator) { Generator = generator; }
  // The phase the gestures edit (−1 to 1), not owned; null makes the viewer read-only.
  void SetPhase(double* phase) { Phase = phase; }
  // Where the generator plays, as a fraction of the period (the whole periods above 1 dropped),
  // negative while nothing plays; written by the audio thread. Not owned; null shows no marker.
  void SetHighlightPosition(const std::atomic<double>* position) { Highlight = position; }
  bool IsDragging() const { return Dragging; }
  const float* GetTable() const { return TableStart; }

  void GetContentSize(std::int32_t& width, std::int32_t& height) override;
  void Paint(YDrawer& drawer) override;
  std::int32_t OnEvent(YInputEvent* event) override;
  std::int32_t GetCursorShape(YPoint point) override;

  // count samples of the table at start, start + step, …, in periods. Mode 0 reads the table
  // (cubic with alternate); modes 1 to 29 transform it with an amount per sample from amount and
  // slope (clamped to 0..1), or the one amount when the slope is below 1e-10. Other modes write
  // nothing. Scratch up to 1024 floats lives on the stack, more in a block of the block pool.
  static void SampleTable(const float* tableStart, std::int32_t mode, float* output, double start, double step,
                          double amount, double slope, std::int32_t count, bool alternate);

 private:
  void ChangePhase(double phase);

  float* TableStart = nullptr;
  YSignalGenerator* Generator = nullptr;
  YPoint DragAnchor;
  bool Dragging = false;
  YAlignedArray<YPointF, 32> Points;
  YAlignedArray<float, 32> Samples;
  double* Phase = nullptr;
  const std::atomic<double>* Highlight = nullptr;
  // Entry 0 repeats the period's last sample, the two after it its first two, so that
  // interpolation reads past both ends.
  float Table[kTableSize] = {};
};
