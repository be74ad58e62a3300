#pragma once

#include <cstdint>
#include <memory>

#include "foundation/events/YEvent.h"
#include "gui/controls/display/YDisplayElement.h"
#include "gui/drawing/images/YBitmap.h"

class YSampleBuffer;

// An audio sample drawn as a waveform behind a graph editor's curves: the visible part is rendered
// into a bitmap the size of the plot, kept until the view or the sample changes, and stretched
// over the plot at the element's opacity. Can print the sample's length in seconds. The sample is
// shared with the render reading it, and must not change while it is set: set another one instead.
// GUI thread only; a paint's render runs on the library's worker pool, and the GUI thread never
// waits for it.
class YSampleWaveformElement : public YDisplayElement {
 public:
  static constexpr std::uint8_t kVertical = 0x01;        // time runs along Y
  static constexpr std::uint8_t kRenderAgain = 0x02;     // render before the next paint
  static constexpr std::uint8_t kPrintLength = 0x08;

  YSampleWaveformElement();
  // A render still queued or running on the pool is left to end on its own: it keeps the sample it
  // reads, and its picture goes nowhere.
  ~YSampleWaveformElement() override;

  // Stretches the latest picture over the plot; when the view or the sample changed since it was
  // rendered, a render of the new one is queued on the worker pool, and its picture replaces this
  // one on the GUI thread when it is done (the owner repaints then). The GUI thread never waits.
  void Paint(YDisplayElementOwner& owner, YDrawer& drawer) override;
  void UpdateMapping(YDisplayElementOwner&) override { WaveFlags |= kRenderAgain; }

  // Renders the visible part into Picture now, on the calling thread, when the view or the sample
  // changed since the last one. A picture of the pool still on its way is dropped.
  void Render(YDisplayElementOwner& owner, YDrawer& drawer);
  // The sample shown from now on (null: none); Picture is emptied and renders again. A render of
  // the old sample still on the pool keeps that sample until it ends; its picture is dropped.
  void SetSample(std::shared_ptr<const YSampleBuffer> sample);
  // Until no render of this element is queued or running on the pool (its picture may still wait
  // for the GUI queue).
  void WaitForRender();
  bool IsRendering() const;
  // frames × 1000 / rate rounded to milliseconds, as "seconds.milliseconds" ("2.500").
  static YString FormatLength(std::int32_t frames, double sampleRate);

  std::shared_ptr<const YSampleBuffer> Sample;
  YBitmap Picture;
  std::uint8_t WaveFlags = kRenderAgain;
  double FloorLevel = -140.0;
  std::int32_t TextFont = 4;
  // 0: the Y view 0 … 1 shows amplitudes −AmplitudeRange … AmplitudeRange (the owner's value
  // range, above 1 for room over a full-scale curve); otherwise the view is the amplitude window.
  std::int32_t AmplitudeMode = 0;
  double AmplitudeRange = 1.0;
  // -1: every channel; otherwise only this one.
  std::int32_t Channel = -1;
  // How many renders ran, on either thread; the picture is kept between them.
  std::int32_t RenderCount = 0;

  // What a render needs, taken on the GUI thread.
  struct Request;
  class RenderTask;
  struct RenderedRecord : YEventRecord {
    RenderTask* task = nullptr;
  };

 private:
  // False when nothing is to be drawn: Picture then says what shows (emptied, or cleared to
  // transparent).
  bool Prepare(YDisplayElementOwner& owner, YDrawer& drawer, Request& request);
  void OnRendered(RenderedRecord& record);

  // Left to end on its own when the element goes while it is queued or running.
  std::unique_ptr<RenderTask> task;
  // Bumped by every change a queued or running render has not seen: an older picture is dropped.
  std::uint32_t generation = 0;
  YEventOf<RenderedRecord> rendered;
};
