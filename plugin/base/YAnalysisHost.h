#pragma once

#include <cstdint>

class YLockable;
class YPluginFeature;

// The editor's analysis object as the processing sees it: 16 analyzer and 16 tuner slots that the
// block frame feeds while the host is active. The editor layer implements it.
class YAnalysisHost {
 public:
  static constexpr std::int32_t kSlotCount = 16;

  virtual YLockable& GetLock() = 0;
  virtual bool IsActive() const = 0;
  // Null for an empty slot.
  virtual YPluginFeature* GetAnalyzer(std::int32_t slot) = 0;
  virtual YPluginFeature* GetTuner(std::int32_t slot) = 0;
  // Gives the slot's analyzer channelCount channels and its tuner the first, samples each; under
  // the host's lock.
  virtual void FeedSlot(std::int32_t /*slot*/, const float* const* /*channels*/, std::int32_t /*channelCount*/,
                        std::int32_t /*samples*/) {}
  // Repaints the slot's analyzer displays that show something and its tuner display; under the
  // host's lock, on the GUI thread.
  virtual void InvalidateSlotDisplays(std::int32_t /*slot*/) {}

 protected:
  ~YAnalysisHost() = default;
};
