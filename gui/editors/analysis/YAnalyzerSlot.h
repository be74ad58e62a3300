#pragma once

#include <cstdint>

#include "plugin/base/YPluginFeature.h"

class YLockable;
class YSpectrumAnalyzer;

// A spectrum analyzer in a slot of the plug-in's analysis host. The host's lock, which the set-up
// holds while it sets the slots up and the block frame tries while it feeds them, is the analyzer's
// settings lock; the plug-in's one signal is fed as input, side-chain and output at once.
class YAnalyzerSlot final : public YPluginFeature {
 public:
  YAnalyzerSlot(YSpectrumAnalyzer& analyzer, YLockable& hostLock);
  ~YAnalyzerSlot() override;
  YAnalyzerSlot(const YAnalyzerSlot&) = delete;
  YAnalyzerSlot& operator=(const YAnalyzerSlot&) = delete;

  // The plug-in's rate; any block length will do, since the analyzer feeds long blocks in chunks.
  void Setup(double rate, std::int32_t maximumBlock) override;
  // What the host's FeedSlot hands on, on the audio thread under the host's lock.
  void Feed(const float* const* channels, std::int32_t channelCount, std::int32_t samples);

  YSpectrumAnalyzer& GetAnalyzer() { return analyzer; }

 private:
  YSpectrumAnalyzer& analyzer;
};
