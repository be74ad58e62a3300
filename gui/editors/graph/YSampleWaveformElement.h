#pragma once

#include <cstdint>

#include "gui/controls/display/YDisplayElement.h"
#include "gui/drawing/images/YBitmap.h"

class YSampleBuffer;

// An audio sample drawn as a waveform behind a graph editor's curves: the visible part is rendered
// into a bitmap the size of the plot, kept until the view or the sample changes, and stretched
// over the plot at the element's opacity. Can print the sample's length in seconds. The sample is
// not owned. GUI thread only.
class YSampleWaveformElement : public YDisplayElement {
 public:
  static constexpr std::uint8_t kVertical = 0x01;        // time runs along Y
  static constexpr std::uint8_t kRenderAgain = 0x02;     // render before the next paint
  static constexpr std::uint8_t kPrintLength = 0x08;

  YSampleWaveformElement() { Opacity = 0.75f; }

  void Paint(YDisplayElementOwner& owner, YDrawer& drawer) override;
  void UpdateMapping(YDisplayElementOwner&) override { WaveFlags |= kRenderAgain; }

  // Renders the visible part into Picture when the view or the sample changed since the last one.
  void Render(YDisplayElementOwner& owner, YDrawer& drawer);
  // The sample shown from now on (null: none); Picture is emptied and renders again.
  void SetSample(const YSampleBuffer* sample);
  // frames × 1000 / rate rounded to milliseconds, as "seconds.milliseconds" ("2.500").
  static YString FormatLength(std::int32_t frames, double sampleRate);

  const YSampleBuffer* Sample = nullptr;
  YBitmap Picture;
  std::uint8_t WaveFlags = kRenderAgain;
  double FloorLevel = -140.0;
  std::int32_t TextFont = 4;
  // 0: the Y view 0 … 1 shows amplitudes −1 … 1; otherwise the view is the amplitude window.
  std::int32_t AmplitudeMode = 0;
  // -1: every channel; otherwise only this one.
  std::int32_t Channel = -1;
  // How many renders ran; the picture is kept between them.
  std::int32_t RenderCount = 0;
};
