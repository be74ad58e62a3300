/*
 * Turns the audio of a sample into envelope points that follow its level. Reading from a file is
 * only a front end: it decodes into a temporary buffer, moves the audio into the caller's sample
 * and runs the same analysis. The analysis converts the times to frame indices, takes one peak per
 * interval and rescales the points once the loudest peak is known. They enter the envelope in one
 * PutPoints call, and the view is told last.
 */
#include "gui/editors/graph/SampleLevels.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "dsp/curves/YEnvelope.h"
#include "dsp/samples/YSampleBuffer.h"
#include "files/audio/LoadAudioFile.h"
#include "foundation/system/YException.h"
#include "gui/editors/graph/EnvelopePoints.h"
#include "platform/vector/PlatformVectorAnalysis.h"

namespace {

std::int64_t FrameAt(double seconds, double rate, std::int64_t last) {
  const double frame = std::round(seconds * rate);
  // Written as a negation so that NaN also gives frame 0 and never reaches the cast.
  if (!(frame > 0.0)) return 0;
  // Compared as double first, since casting a value beyond the integer's range is undefined.
  return frame >= double(last) ? last : std::int64_t(frame);
}

float PeakOf(const float* samples, std::int32_t length) {
  float peak = 0.0f;
  if (platform::VectorMaxAbs(samples, length, &peak) == platform::VectorOk && std::isfinite(peak)) return peak;
  // Only a span holding a NaN or an infinity comes here: those samples count as silence.
  peak = 0.0f;
  for (std::int32_t i = 0; i < length; ++i)
    if (std::isfinite(samples[i])) peak = std::max(peak, std::fabs(samples[i]));
  return peak;
}

}  // namespace

void AnalyseSampleLevels(YGraphEditor::GraphView& view, const YSampleBuffer& sample, double detail, double start,
                         double end) {
  YEnvelope* envelope = view.GetEnvelope();
  const std::int32_t frames = sample.GetLength();
  const double rate = sample.GetSampleRate();
  if (envelope == nullptr || sample.GetChannelCount() < 1 || frames < 1 || !(rate > 0.0)) return;
  const double rounded = std::round(std::clamp(detail, 0.0001, 1.0) * rate);
  // At least one frame, or the loop below would not advance: 0.0001 s at 4000 Hz is 0.4 frames,
  // which rounds to 0.
  const std::int64_t interval = rounded < 1.0 ? 1 : std::int64_t(rounded);
  const std::int64_t last = frames - 1;
  const std::int64_t first = FrameAt(start, rate, last), stop = FrameAt(end, rate, last);
  // Only the GUI thread writes the range, so it is read without the lock; the points are made
  // before the lock is taken.
  const double minX = envelope->MinX, maxX = envelope->MaxX, minY = envelope->MinY, maxY = envelope->MaxY;
  const float* channel = sample.GetChannel(0);
  std::vector<std::unique_ptr<YControlPoint>> fresh;
  // The division rounds up: 1000 frames in steps of 300 give 4 points. An empty or reversed span
  // would give a bad size, hence the test.
  if (stop > first)
    fresh.reserve(std::size_t(std::min<std::int64_t>((stop - first + interval - 1) / interval, view.MaxPoints)));
  float peak = 0.0f;
  for (std::int64_t t = first; t < stop && std::int64_t(fresh.size()) < view.MaxPoints; t += interval) {
    const std::int32_t length = std::int32_t(std::min<std::int64_t>(frames - t, interval));
    const float level = PeakOf(channel + t, length);
    fresh.push_back(std::make_unique<YControlPoint>());
    fresh.back()->Init(minX + double(t - first) * (maxX - minX) / double(stop - first), level, 0.0);
    peak = std::max(peak, level);
  }
  // The floor of 1e-10 keeps a silent sample from dividing by zero; its points all land on min Y.
  const double scale = (maxY - minY) / std::max(double(peak), 1e-10);
  for (auto& point : fresh) point->Y = point->Y * scale + minY;
  PutPoints(*envelope, fresh, true, true);
  view.NotifyChanged();
}

void AnalyseAudioFile(YGraphEditor::GraphView& view, YSampleBuffer& sample, const YString& path, double detail,
                      double start, double end) {
  YSampleBuffer loaded;
  LoadAudioFile(loaded, path);
  // A file the reader accepts may still hold no audio (a RIFF without a data chunk).
  if (loaded.GetChannelCount() < 1 || loaded.GetLength() < 1) throw YException(YString("Empty audio file."));
  sample.TakeOver(loaded);
  sample.SetName(loaded.GetName());
  AnalyseSampleLevels(view, sample, detail, start, end);
}
