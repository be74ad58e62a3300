#include "analyzer/engine/YAnalyzerChannel.h"

#include <algorithm>

#include "analyzer/engine/YSpectrumAccumulator.h"
#include "analyzer/engine/YSpectrumListener.h"
#include "foundation/threads/YLocker.h"

YSpectrumListener::~YSpectrumListener() {
  // A channel outliving its listener must not call it again.
  while (!channels.empty()) channels.back()->RemoveListener(this);
}

YAnalyzerChannel::YAnalyzerChannel() = default;

YAnalyzerChannel::~YAnalyzerChannel() {
  while (!listeners.empty()) RemoveListener(listeners.back());
}

void YAnalyzerChannel::AddListener(YSpectrumListener* listener) {
  if (listener == nullptr) return;
  YLocker locker(&lock);
  listeners.push_back(listener);
  listener->channels.push_back(this);
}

void YAnalyzerChannel::RemoveListener(YSpectrumListener* listener) {
  YLocker locker(&lock);
  auto it = std::find(listeners.begin(), listeners.end(), listener);
  if (it == listeners.end()) return;
  listeners.erase(it);
  auto& back = listener->channels;
  auto own = std::find(back.begin(), back.end(), this);
  if (own != back.end()) back.erase(own);
}

void YAnalyzerChannel::ConfigureLevel(std::int32_t level, std::int32_t frames, std::int32_t fftSize,
                                      double framesPerSecond) {
  YAnalyzerLevel& l = levels[level];
  l.frame.SetLength(fftSize);
  l.fill = 0;
  for (auto& s : l.halfBandState) s = YFilterSectionState{};
  for (auto& a : accumulators[level]) {
    if (a) a->Configure(frames, fftSize, framesPerSecond);
  }
}

void YAnalyzerChannel::ReleaseLevel(std::int32_t level) {
  YAnalyzerLevel& l = levels[level];
  l.frame.Free();
  l.fill = 0;
  for (auto& a : accumulators[level]) a.reset();
}

void YAnalyzerChannel::SetAccumulator(std::int32_t level, std::int32_t kind, YSpectrumAccumulator* accumulator) {
  accumulators[level][kind].reset(accumulator);
}
