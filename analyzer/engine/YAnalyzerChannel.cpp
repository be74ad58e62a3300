#include "analyzer/engine/YAnalyzerChannel.h"

#include <algorithm>

#include "analyzer/engine/SpectrumAccumulator.h"
#include "analyzer/engine/SpectrumListener.h"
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
  // The list grows aside: the audio thread walks it under the lock.
  std::vector<YSpectrumListener*> grown = listeners;
  grown.push_back(listener);
  listener->channels.push_back(this);
  YLocker locker(&lock);
  listeners.swap(grown);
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
