#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "foundation/threads/YCriticalSection.h"
#include "plugin/base/YAnalysisHost.h"

class YAnalyzerDisplay;
class YControl;
class YAnalyzerSlot;
class YSpectrumAnalyzer;
class YSpectrumGraph;

// The product state's analyzer slots, which the processing feeds: each holds the analyzer an
// "analyzer" item of the editor made and the graph it draws into while that graph exists. The
// slots belong to the plug-in and outlive its editors; a display that goes lets go of its slot's
// analyzer first. Tuners are the product state's (YPluginState's tuner sources).
//
// Threads: the processing only tries the lock and feeds while the slots are active; every change
// of a slot (on the GUI thread) holds the lock, and an old analyzer is deleted under it.
class YProductAnalysisSlots final : public YAnalysisHost {
 public:
  YProductAnalysisSlots();
  ~YProductAnalysisSlots();
  YProductAnalysisSlots(const YProductAnalysisSlots&) = delete;
  YProductAnalysisSlots& operator=(const YProductAnalysisSlots&) = delete;

  YLockable& GetLock() override { return lock; }
  bool IsActive() const override { return active.load(std::memory_order_acquire); }
  // Whether sources are in use: set when a build made an analyzer, cleared with the slots.
  void SetActive(bool on) { active.store(on, std::memory_order_release); }
  YPluginFeature* GetAnalyzer(std::int32_t slot) override;
  YPluginFeature* GetTuner(std::int32_t) override { return nullptr; }
  void FeedSlot(std::int32_t slot, const float* const* channels, std::int32_t channelCount,
                std::int32_t samples) override;
  void InvalidateSlotDisplays(std::int32_t slot) override;

  // Under the lock: the analyzer goes into the slot (0 … 15) drawing into display, and the one
  // the slot held is deleted, its display left empty.
  void ReplaceAnalyzer(std::int32_t slot, std::unique_ptr<YSpectrumAnalyzer> analyzer, YAnalyzerDisplay& display);
  // The display is going: its slot's analyzer stops drawing into it.
  void ForgetDisplay(YAnalyzerDisplay& display);
  // Under the lock: every analyzer whose display is the control or lies inside it deleted (the
  // editor's end or a GUI switch, before the controls go).
  void ReleaseWithin(const YControl& within);
  // Not active, every analyzer deleted (a GUI switch, before the controls go).
  void Clear();
  YSpectrumAnalyzer* GetSpectrumAnalyzer(std::int32_t slot) const;
  YAnalyzerDisplay* GetDisplay(std::int32_t slot) const;

 private:
  struct Entry;
  // Under the lock.
  void Release(Entry& entry);

  YCriticalSection lock;
  std::atomic<bool> active{false};
  std::unique_ptr<Entry[]> entries;
};
