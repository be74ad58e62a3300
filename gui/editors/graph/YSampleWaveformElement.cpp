#include "gui/editors/graph/YSampleWaveformElement.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "dsp/samples/YSampleBuffer.h"
#include "files/audio/RenderBufferSonogram.h"
#include "files/audio/RenderWaveform.h"
#include "foundation/events/YEventQueue.h"
#include "foundation/graphics/YColor.h"
#include "foundation/system/YException.h"
#include "foundation/threads/YTask.h"
#include "foundation/threads/YWorkerPool.h"
#include "foundation/text/YFormatter.h"
#include "gui/controls/display/YDisplayElementOwner.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawer.h"

namespace {

// The length stands at the plot's top right.
constexpr std::uint8_t kLengthAlignment = 18;

std::uint32_t WithHue(std::uint32_t color, std::uint8_t hue, std::uint8_t saturation, std::uint8_t value) {
  YColor rgb = YColor::FromARGB(color);
  HSVToRGB(rgb, hue, saturation, value);
  return rgb.ToARGB() | 0xFF000000u;
}

// The two waveform colours: the owner's colour and the same turned by 40 of 256 in hue; without
// an own colour red and green at the brightness of the style colour (at least 64).
void WaveColours(std::uint32_t drawColor, std::uint32_t ownColor, std::uint32_t& even, std::uint32_t& odd) {
  std::uint8_t hue = 0, saturation = 0, value = 0;
  RGBToHSV(YColor::FromARGB(drawColor | 0xFF000000u), hue, saturation, value);
  if ((ownColor >> 24) != 0) {
    even = drawColor | 0xFF000000u;
    odd = WithHue(even, std::uint8_t(hue + 40), saturation, value);
    return;
  }
  value = std::max<std::uint8_t>(value, 64);
  even = WithHue(0xFF000000u, 0, 255, value);
  odd = WithHue(0xFF000000u, 96, 255, value);
}

std::int32_t FrameAt(double fraction, std::int32_t frames) {
  const double frame = std::trunc(fraction * double(frames));
  if (!(frame > 0.0)) return 0;
  return frame >= double(frames - 1) ? frames - 1 : std::int32_t(frame);
}

}  // namespace

struct YSampleWaveformElement::Request {
  std::shared_ptr<const YSampleBuffer> sample;
  std::int32_t width = 0, height = 0;
  bool vertical = false;
  std::int32_t first = 0, last = 0;
  double low = 0.0, high = 0.0;
  std::uint32_t even = 0, odd = 0;
  std::int32_t amplitudeMode = 0;
  std::int32_t channel = -1;
  std::uint32_t generation = 0;
};

namespace {

// The request's frames into the picture, sized and cleared to transparent first.
void RenderRequest(const YSampleWaveformElement::Request& request, YBitmap& picture) {
  picture.SetSize({request.width, request.height});
  picture.Fill(0x00FFFFFF);
  if (request.channel >= 0) {
    // A view of the one channel: the renderer only reads it.
    float* const channel[1] = {const_cast<float*>(request.sample->GetChannel(request.channel))};
    YSampleBuffer single;
    single.SetChannels(channel, 1, request.sample->GetLength(), 0);
    RenderWaveform(single, picture, request.vertical, request.first, request.last, request.low, request.high,
                   request.even, request.odd, request.amplitudeMode);
  } else {
    RenderWaveform(*request.sample, picture, request.vertical, request.first, request.last, request.low, request.high,
                   request.even, request.odd, request.amplitudeMode);
  }
}

}  // namespace

namespace {

// The tasks whose element went while they were queued or running. Each is deleted once idle (the
// pool's last touch of it), at the next sweep; a queued one the pool deletes as it goes forgets
// itself here. Never destroyed: the pool may go after every other static.
struct LeftTasks {
  std::mutex lock;
  std::vector<YTask*> tasks;
};

LeftTasks& Left() {
  static auto* left = new LeftTasks;
  return *left;
}

void Forget(YTask* task) {
  LeftTasks& left = Left();
  std::lock_guard<std::mutex> hold(left.lock);
  std::erase(left.tasks, task);
}

// GUI thread: deletes the left tasks that are idle.
void SweepLeftTasks() {
  std::vector<YTask*> idle;
  {
    LeftTasks& left = Left();
    std::lock_guard<std::mutex> hold(left.lock);
    for (YTask* task : left.tasks)
      if (task->GetState() == YTask::kIdle) idle.push_back(task);
    for (YTask* task : idle) std::erase(left.tasks, task);
  }
  for (YTask* task : idle) delete task;
}

}  // namespace

// One render on the worker pool: the request is written on the GUI thread only while the task is
// idle and no picture of it waits in the GUI queue; the picture is read there only after the post.
// The task holds the sample it reads until it has read it, so its element may let go of the sample,
// or go itself, without waiting for it.
class YSampleWaveformElement::RenderTask final : public YTask {
 public:
  explicit RenderTask(YEventOf<RenderedRecord>& rendered) : rendered(&rendered) {}
  ~RenderTask() override { Forget(this); }

  void Execute(YWorkerPool&, YWorkerThread&) override {
    if (!IsDetached()) {
      try {
        RenderRequest(request, picture);
      } catch (const YException&) {
        picture.Clear();
      }
    }
    request.sample.reset();
    // The element's event lives while the element has not detached the task.
    std::lock_guard<std::mutex> hold(lock);
    if (rendered == nullptr) {
      // Nobody takes the picture: its memory goes now, the task at the next sweep.
      picture.Clear();
      return;
    }
    RenderedRecord record;
    record.task = this;
    rendered->Post(&GlobalEventQueue(), record);
  }
  // GUI thread, as the element goes: from now on the task renders and posts nothing. Waits at
  // most for a post in progress.
  void Detach() {
    std::lock_guard<std::mutex> hold(lock);
    rendered = nullptr;
  }

  Request request;
  YBitmap picture;
  // Set from queuing until the GUI thread took the picture.
  bool resultPending = false;

 private:
  bool IsDetached() {
    std::lock_guard<std::mutex> hold(lock);
    return rendered == nullptr;
  }

  std::mutex lock;
  YEventOf<RenderedRecord>* rendered;
};

YSampleWaveformElement::YSampleWaveformElement() {
  Opacity = 0.75f;
  rendered.AddHandler(this, &YSampleWaveformElement::OnRendered);
}

YSampleWaveformElement::~YSampleWaveformElement() {
  SweepLeftTasks();
  if (task == nullptr) return;
  task->Detach();
  // Idle, the pool has let go of it; otherwise it is deleted at a later sweep.
  if (task->GetState() == YTask::kIdle) return;
  LeftTasks& left = Left();
  std::lock_guard<std::mutex> hold(left.lock);
  left.tasks.push_back(task.release());
}

bool YSampleWaveformElement::IsRendering() const { return task != nullptr && task->GetState() != YTask::kIdle; }

void YSampleWaveformElement::WaitForRender() {
  if (task != nullptr) task->Wait(false);
}

void YSampleWaveformElement::SetSample(std::shared_ptr<const YSampleBuffer> sample) {
  // A render of the old sample keeps it until it ends; its picture is dropped.
  ++generation;
  Sample = std::move(sample);
  Picture.Clear();
  WaveFlags |= kRenderAgain;
}

YString YSampleWaveformElement::FormatLength(std::int32_t frames, double sampleRate) {
  const double ms = sampleRate > 0.0 ? std::round(double(frames) * 1000.0 / sampleRate) : 0.0;
  const std::int64_t whole = std::isfinite(ms) && ms > 0.0 ? std::int64_t(ms) : 0;
  return StartFormat(YString::Literal("{0}.{1;03}")).ArgInt(whole / 1000).ArgInt(whole % 1000).GetResult();
}

bool YSampleWaveformElement::Prepare(YDisplayElementOwner& owner, YDrawer& drawer, Request& request) {
  const YRect plot = owner.GetPlotRect();
  const std::int32_t width = plot.right - plot.left + 1, height = plot.bottom - plot.top + 1;
  if (Sample == nullptr || width < 1 || height < 1) {
    Picture.Clear();
    return false;
  }
  if ((WaveFlags & kRenderAgain) == 0 && Picture.GetWidth() == width && Picture.GetHeight() == height) return false;
  WaveFlags &= std::uint8_t(~kRenderAgain);
  const std::int32_t frames = Sample->GetLength();
  if (Channel >= Sample->GetChannelCount()) {
    Picture.Clear();
    return false;
  }
  if (frames < 1 || Sample->GetChannelCount() < 1) {
    Picture.SetSize({width, height});
    Picture.Fill(0x00FFFFFF);
    return false;
  }
  request.sample = Sample;
  request.width = width;
  request.height = height;
  WaveColours(GetColor(drawer), OwnColor, request.even, request.odd);
  request.vertical = (WaveFlags & kVertical) != 0;
  double t0 = 0.0, t1 = 1.0, a0 = 0.0, a1 = 1.0;
  owner.GetHorizontalView(t0, t1);
  owner.GetVerticalView(a0, a1);
  if (request.vertical) {
    std::swap(t0, a0);
    std::swap(t1, a1);
  }
  request.first = FrameAt(t0, frames);
  request.last = FrameAt(t1, frames);
  request.low = AmplitudeMode != 0 ? a0 : (2.0 * a0 - 1.0) * AmplitudeRange;
  request.high = AmplitudeMode != 0 ? a1 : (2.0 * a1 - 1.0) * AmplitudeRange;
  request.amplitudeMode = AmplitudeMode;
  request.channel = Channel;
  request.generation = generation;
  return true;
}

void YSampleWaveformElement::Render(YDisplayElementOwner& owner, YDrawer& drawer) {
  // The pool renders into its task's own bitmap; a picture of it still on its way is dropped.
  ++generation;
  Request request;
  if (!Prepare(owner, drawer, request)) return;
  ++RenderCount;
  RenderRequest(request, Picture);
}

void YSampleWaveformElement::OnRendered(RenderedRecord& record) {
  if (task == nullptr || record.task != task.get()) return;
  task->resultPending = false;
  const bool current = task->request.generation == generation;
  if (current) {
    // One copy of the pixels on this thread; the task keeps its bitmap for the next render.
    Picture.Assign(task->picture);
  }
  // A paint while the picture was on its way queued no render: a dropped one asks for another.
  if (Owner != nullptr && (current || Sample != nullptr)) Owner->Invalidate();
}

void YSampleWaveformElement::Paint(YDisplayElementOwner& owner, YDrawer& drawer) {
  if (Sample == nullptr) return;
  // One render at a time: a change meanwhile keeps the render-again flag for the paint after the
  // picture arrives.
  if (task == nullptr || (!task->resultPending && task->GetState() == YTask::kIdle)) {
    Request request;
    if (Prepare(owner, drawer, request)) {
      SweepLeftTasks();
      if (task == nullptr) task = std::make_unique<RenderTask>(rendered);
      ++RenderCount;
      task->request = std::move(request);
      task->resultPending = true;
      StartedRenderPool().AddTask(task.get(), YWorkerPool::kNormalPriorityLevel, false);
    }
  }
  if (Picture.GetWidth() < 1 || Picture.GetHeight() < 1) return;
  const YRect plot = owner.GetPlotRect();
  const std::uint32_t color = GetColor(drawer);
  drawer.StretchBlt(plot, Picture, {0, 0, Picture.GetWidth() - 1, Picture.GetHeight() - 1}, color >> 24,
                    kPaintAlphaBlend);
  if ((WaveFlags & kPrintLength) == 0) return;
  const YRect text{plot.left + 2, plot.top + 1, plot.right - 2, plot.bottom};
  drawer.AlignedTextOut(drawer.GetStyleFont(TextFont), text, FormatLength(Sample->GetLength(), Sample->GetSampleRate()),
                        kLengthAlignment, color | 0xFF000000u, kPaintAlphaBlend);
}
