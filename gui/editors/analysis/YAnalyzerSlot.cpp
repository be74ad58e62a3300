/*
 * Lends the host's lock to an analyzer for the slot's lifetime and passes rate and samples on; the
 * analyzer must outlive the slot, whose destructor writes to it.
 */
#include "gui/editors/analysis/YAnalyzerSlot.h"

#include "analyzer/engine/SpectrumAnalyzer.h"

YAnalyzerSlot::YAnalyzerSlot(YSpectrumAnalyzer& a, YLockable& hostLock) : analyzer(a) {
  analyzer.settingsLock = &hostLock;
}

YAnalyzerSlot::~YAnalyzerSlot() { analyzer.settingsLock = nullptr; }

void YAnalyzerSlot::Setup(double rate, std::int32_t) { analyzer.Setup(rate, true); }

void YAnalyzerSlot::Feed(const float* const* channels, std::int32_t channelCount, std::int32_t samples) {
  analyzer.FeedAnalyzerSources(channels, channels, channels, samples, channelCount);
}
