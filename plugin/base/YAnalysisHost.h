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

 protected:
  ~YAnalysisHost() = default;
};
