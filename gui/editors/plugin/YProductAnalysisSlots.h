#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "foundation/threads/YCriticalSection.h"
#include "plugin/base/YAnalysisHost.h"

class YAnalyzerDisplay;
class YControl;
class YAnalyzerSlot;
class YEditorTunerControl;
class YSpectrumAnalyzer;
class YSpectrumGraph;

// The product state's analysis slots, which the processing feeds: each holds the analyzer an
// "analyzer" item of the editor made and the display that shows it while that exists, and the
// tuner display a "tuner" item made, whose tuner gets the slot's first channel. The slots belong
// to the plug-in and outlive its editors; a display that goes lets go of its slot first. A tuner
// display is its editor's child: the slot only points at it.
//
// Threads: the processing only tries the lock and feeds while the slots are active; every change
// of a slot (on the GUI thread) holds the lock, and an old analyzer is deleted under it; an old
// tuner display is out of its slot once the lock is let go, and may go then.
class YProductAnalysisSlots final : public YAnalysisHost {
 public:
  YProductAnalysisSlots();
  ~YProductAnalysisSlots();
  YProductAnalysisSlots(const YProductAnalysisSlots&) = delete;
  YProductAnalysisSlots& operator=(const YProductAnalysisSlots&) = delete;

  YLockable& GetLock() override { return lock; }
  bool IsActive() const override { return active.load(std::memory_order_acquire); }
  // Whether sources are in use: set when a build made an analyzer or a tuner, cleared with the
  // slots.
  void SetActive(bool on) { active.store(on, std::memory_order_release); }
  YPluginFeature* GetAnalyzer(std::int32_t slot) override;
  YPluginFeature* GetTuner(std::int32_t slot) override;
  void FeedSlot(std::int32_t slot, const float* const* channels, std::int32_t channelCount,
                std::int32_t samples) override;
  void InvalidateSlotDisplays(std::int32_t slot) override;

  // Under the lock: the analyzer goes into the slot (0 … 15), shown by the display (the view
  // CreateGraphDisplay gave it, or a new one), and the one the slot held is deleted, its display
  // left empty. A slot out of range keeps nothing: the analyzer goes, and the display shows nothing.
  void ReplaceAnalyzer(std::int32_t slot, std::unique_ptr<YSpectrumAnalyzer> analyzer, YAnalyzerDisplay& display);
  // The display is going: under the lock, its view of its slot's analyzer goes, and the analyzer
  // stays in the slot.
  void ForgetDisplay(YAnalyzerDisplay& display);
  // Under the lock: the tuner display goes into the slot (0 … 15); the one the slot held leaves
  // it and is returned, for the caller to delete (null when there was none).
  YEditorTunerControl* ReplaceTuner(std::int32_t slot, YEditorTunerControl& tuner);
  // The tuner display is going: under the lock, the slot that holds it lets go of it.
  void ForgetTuner(const YEditorTunerControl& tuner);
  // Under the lock: every analyzer whose display is the control or lies inside it deleted, and
  // every tuner display inside it out of its slot (the editor's end or a GUI switch, before the
  // controls go).
  void ReleaseWithin(const YControl& within);
  // Not active, every analyzer deleted and every tuner display out of its slot (a build, before
  // it makes its own).
  void Clear();
  YSpectrumAnalyzer* GetSpectrumAnalyzer(std::int32_t slot) const;
  YAnalyzerDisplay* GetDisplay(std::int32_t slot) const;
  YEditorTunerControl* GetTunerDisplay(std::int32_t slot) const;

 private:
  struct Entry;
  // Under the lock.
  void Release(Entry& entry);
  void ReleaseTuner(Entry& entry);
  void ForgetTunerLocked(const YEditorTunerControl& tuner);

  YCriticalSection lock;
  std::atomic<bool> active{false};
  std::unique_ptr<Entry[]> entries;
};
