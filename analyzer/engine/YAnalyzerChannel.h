#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "dsp/filters/YFilterSection.h"
#include "dsp/primitives/AlignedFloats.h"
#include "foundation/threads/YCriticalSection.h"

class YSpectrumAccumulator;
class YSpectrumListener;

// One resolution level of a channel: the frame being filled and the half-band memory that feeds
// the next level down.
struct YAnalyzerLevel {
  AlignedFloats frame;
  std::int32_t fill = 0;
  YFilterSectionState halfBandState[4];
};

// One analysed signal: overlapping frames on up to five levels (level L at the analysis rate
// / 2^L) and the accumulators of each level, accumulators[L][k] of kind k. Configuration sizes
// everything; feeding only fills what exists.
class YAnalyzerChannel {
 public:
  static constexpr std::int32_t kLevelCount = 5;
  static constexpr std::int32_t kKindCount = 5;

  YAnalyzerChannel();
  YAnalyzerChannel(const YAnalyzerChannel&) = delete;
  YAnalyzerChannel& operator=(const YAnalyzerChannel&) = delete;
  ~YAnalyzerChannel();

  // How many samples a feed can hold back while a reader holds the lock.
  static constexpr std::int32_t kDeferredCapacity = 16384;

  // Whether level 0 has a frame: a channel never configured has none.
  bool IsConfigured() const { return levels[0].frame.GetData() != nullptr; }
  // Fed samples were dropped: the next feed that gets the lock starts its frames afresh, so no
  // frame joins two stretches of the signal. Any thread, no lock.
  void MarkGap() { gap.store(true, std::memory_order_relaxed); }

  void AddListener(YSpectrumListener* listener);
  void RemoveListener(YSpectrumListener* listener);

  YSpectrumAccumulator* GetAccumulator(std::int32_t level, std::int32_t kind) const {
    return accumulators[level][kind].get();
  }
  // Exchanges the accumulator of a level and kind with other (either may be empty): configuration
  // builds accumulators aside and only exchanges them under the lock.
  void ExchangeAccumulator(std::int32_t level, std::int32_t kind, std::unique_ptr<YSpectrumAccumulator>& other) {
    accumulators[level][kind].swap(other);
  }

  YCriticalSection lock;
  double averageLength = 0.0;
  std::int32_t overlapSamples = 0;
  bool superResolution = false;
  bool logAveraging = false;
  YAnalyzerLevel levels[kLevelCount];
  std::vector<YSpectrumListener*> listeners;
  YFilterSectionState decimationState[4];
  // Where the pre-decimation's pick stands, kept across blocks so odd block lengths lose nothing.
  std::int32_t decimationPhase = 0;
  // Samples a feed held back because a reader had the lock, handed over first by the next feed
  // that gets it. The feeding side's own, under the analyzer's feed lock; configuration sizes it.
  AlignedFloats deferred;
  std::int32_t deferredCount = 0;
  std::atomic<bool> gap{false};

 private:
  std::unique_ptr<YSpectrumAccumulator> accumulators[kLevelCount][kKindCount];
};
