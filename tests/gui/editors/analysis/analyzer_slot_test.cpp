/*
 * Drives a spectrum analyzer through YAnalyzerSlot as a plug-in would: set up, then feed blocks
 * with the host lock held. The slot lends that lock to the analyzer for its own lifetime, so the
 * analyzer is created first and outlives it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "analyzer/engine/SpectrumAccumulator.h"
#include "analyzer/engine/SpectrumAnalyzer.h"
#include "foundation/threads/YCriticalSection.h"
#include "foundation/threads/YLocker.h"
#include "gui/editors/analysis/YAnalyzerSlot.h"

TEST(AnalyzerSlot, SetsUpUnderTheHostLockAndFeedsThePluginSignal) {
  YCriticalSection hostLock;
  auto analyzer = std::make_unique<YSpectrumAnalyzer>();
  analyzer->enableWhenHidden = true;
  analyzer->channelMode = 1;  // right
  {
    YAnalyzerSlot slot(*analyzer, hostLock);
    EXPECT_EQ(analyzer->settingsLock, &hostLock);
    YPluginFeature& feature = slot;
    feature.Setup(48000, 512);
    EXPECT_EQ(analyzer->GetFFTSize(), 4096);
    // The centre of bin 85, about 996 Hz: 85 whole cycles fit in 4096 samples. The left channel
    // stays silent, so the level can come from the right alone.
    const double frequency = 85.0 * 48000 / 4096;
    std::vector<float> left(8192, 0.0f);
    std::vector<float> right(8192);
    for (int i = 0; i < 8192; ++i) {
      right[i] = static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * frequency * i / 48000));
    }
    for (int start = 0; start < 8192; start += 512) {
      const float* block[] = {left.data() + start, right.data() + start};
      YLocker held(&hostLock);
      slot.Feed(block, 2, 512);
    }
    std::vector<float> bins(2048);
    analyzer->channels[0].GetAccumulator(0, 0)->Read(bins.data());
    // The bins hold natural logarithms, hence the exp.
    EXPECT_NEAR(std::exp(bins[85]), 0.5, 1e-4) << "the right channel, as the channel mode says";
    EXPECT_EQ(analyzer->channels[1].levels[0].fill, 0) << "one signal: channel 1 stays empty";
  }
  EXPECT_EQ(analyzer->settingsLock, nullptr) << "the slot gives the lock back";
}
