/*
 * Keeps a fixed number of slots, each with room for a spectrum analyzer, the display that shows it
 * and a tuner control, and passes a slot's audio on to them. Analyzers are owned here, while
 * displays and tuners belong to the editor and are only pointed to. They get a pointer back
 * through SetSlots, so a control that goes must be forgotten first. Calls that change a slot hold
 * the lock, which the analyzer's feature shares. A display or tuner sits in one slot at a time:
 * giving it to another moves it.
 */
#include "gui/editors/plugin/YProductAnalysisSlots.h"

#include "analyzer/engine/SpectrumAnalyzer.h"
#include "foundation/threads/YLocker.h"
#include "gui/editors/analysis/YAnalyzerSlot.h"
#include "gui/editors/analysis/YAnalyzerView.h"
#include "gui/editors/plugin/YAnalyzerDisplay.h"
#include "gui/editors/plugin/YEditorTunerControl.h"

struct YProductAnalysisSlots::Entry {
  std::unique_ptr<YSpectrumAnalyzer> analyzer;
  // Works on the analyzer above by reference. Members are destroyed in reverse order, so it must
  // stay declared after the analyzer to go before it.
  std::unique_ptr<YAnalyzerSlot> feature;
  // Shows the analyzer's view while the display exists.
  YAnalyzerDisplay* display = nullptr;
  // Not owned: the editor's child, which takes itself out as it goes.
  YEditorTunerControl* tuner = nullptr;
};

YProductAnalysisSlots::YProductAnalysisSlots() : entries(new Entry[kSlotCount]) {}

// Displays and tuners can outlive this object, so Clear takes away their pointers to it while the
// entries still exist.
YProductAnalysisSlots::~YProductAnalysisSlots() { Clear(); }

YPluginFeature* YProductAnalysisSlots::GetAnalyzer(std::int32_t slot) {
  if (slot < 0 || slot >= kSlotCount) return nullptr;
  return entries[slot].feature.get();
}

// The engine belongs to the tuner control, so the pointer is good only as long as that control
// lives.
YPluginFeature* YProductAnalysisSlots::GetTuner(std::int32_t slot) {
  YEditorTunerControl* tuner = GetTunerDisplay(slot);
  return tuner != nullptr ? &tuner->GetEngine() : nullptr;
}

YEditorTunerControl* YProductAnalysisSlots::GetTunerDisplay(std::int32_t slot) const {
  return slot >= 0 && slot < kSlotCount ? entries[slot].tuner : nullptr;
}

YSpectrumAnalyzer* YProductAnalysisSlots::GetSpectrumAnalyzer(std::int32_t slot) const {
  return slot >= 0 && slot < kSlotCount ? entries[slot].analyzer.get() : nullptr;
}

YAnalyzerDisplay* YProductAnalysisSlots::GetDisplay(std::int32_t slot) const {
  return slot >= 0 && slot < kSlotCount ? entries[slot].display : nullptr;
}

void YProductAnalysisSlots::FeedSlot(std::int32_t slot, const float* const* channels, std::int32_t channelCount,
                                     std::int32_t samples) {
  if (slot < 0 || slot >= kSlotCount) return;
  Entry& entry = entries[slot];
  if (entry.feature) entry.feature->Feed(channels, channelCount, samples);
  // The analyzer gets all the channels, the tuner just the first, hence the check that there is
  // one.
  if (entry.tuner != nullptr && channelCount > 0) entry.tuner->GetEngine().Feed(channels[0], samples);
}

void YProductAnalysisSlots::InvalidateSlotDisplays(std::int32_t slot) {
  if (YAnalyzerDisplay* display = GetDisplay(slot)) display->Invalidate();
  if (YEditorTunerControl* tuner = GetTunerDisplay(slot)) tuner->Invalidate();
}

// The caller holds the lock. The display is detached but not deleted, while the analyzer is
// destroyed; the feature goes before it because it refers to it. The slot's tuner is left alone.
void YProductAnalysisSlots::Release(Entry& entry) {
  if (entry.display != nullptr) {
    // The view goes before the analyzer it shows.
    entry.display->ReleaseView();
    entry.display->SetSlots(nullptr);
    entry.display->Invalidate();
    entry.display = nullptr;
  }
  entry.feature.reset();
  entry.analyzer.reset();
}

void YProductAnalysisSlots::ReleaseTuner(Entry& entry) {
  if (entry.tuner == nullptr) return;
  entry.tuner->SetSlots(nullptr);
  entry.tuner = nullptr;
}

YEditorTunerControl* YProductAnalysisSlots::ReplaceTuner(std::int32_t slot, YEditorTunerControl& tuner) {
  if (slot < 0 || slot >= kSlotCount) return nullptr;
  YLocker held(&lock);
  Entry& entry = entries[slot];
  // Remembered before the slot is emptied, so that the caller learns which control was pushed out;
  // it is detached but not deleted. Putting the same tuner in again returns null. If slot 0 holds
  // U and slot 1 holds T, giving T to slot 0 empties both, stores T in slot 0 and returns U.
  YEditorTunerControl* previous = entry.tuner;
  ReleaseTuner(entry);
  // A display moves from another slot rather than being fed twice.
  ForgetTunerLocked(tuner);
  entry.tuner = &tuner;
  // Has to follow ForgetTunerLocked, which sets this pointer to null when the tuner comes from
  // another slot.
  tuner.SetSlots(this);
  return previous != &tuner ? previous : nullptr;
}

void YProductAnalysisSlots::ForgetTuner(const YEditorTunerControl& tuner) {
  YLocker held(&lock);
  ForgetTunerLocked(tuner);
}

// The caller already holds the lock, which lets ReplaceTuner use this in the middle of its own
// change.
void YProductAnalysisSlots::ForgetTunerLocked(const YEditorTunerControl& tuner) {
  for (std::int32_t slot = 0; slot < kSlotCount; ++slot)
    if (entries[slot].tuner == &tuner) ReleaseTuner(entries[slot]);
}

// The analyzer must not be null, as it is dereferenced below. A slot the display moves away from
// keeps its analyzer and goes on being fed.
void YProductAnalysisSlots::ReplaceAnalyzer(std::int32_t slot, std::unique_ptr<YSpectrumAnalyzer> analyzer,
                                            YAnalyzerDisplay& display) {
  const YAnalyzerView* shown = display.GetView();
  // The display may already show this very analyzer; its view is then kept rather than built
  // again.
  const bool showsIt = shown != nullptr && &shown->GetAnalyzer() == analyzer.get();
  if (slot < 0 || slot >= kSlotCount) {
    // The analyzer goes with this call.
    if (showsIt) display.ReleaseView();
    return;
  }
  YLocker held(&lock);
  // Whatever else the display showed may go below.
  if (!showsIt) display.ReleaseView();
  // A display moves from another slot rather than showing two analyzers.
  for (std::int32_t other = 0; other < kSlotCount; ++other)
    if (entries[other].display == &display) entries[other].display = nullptr;
  Entry& entry = entries[slot];
  // The display was taken out of the entries above, so even when it sat in this slot Release does
  // not drop the view it is to keep. Another display found here does lose its view.
  Release(entry);
  if (!showsIt) display.ShowAnalyzer(*analyzer);
  display.SetSlots(this);
  // Made before the move below, which leaves the parameter null. Moving the pointer does not move
  // the analyzer, so the feature's reference stays good.
  entry.feature = std::make_unique<YAnalyzerSlot>(*analyzer, lock);
  entry.analyzer = std::move(analyzer);
  entry.display = &display;
}

void YProductAnalysisSlots::ForgetDisplay(YAnalyzerDisplay& display) {
  YLocker held(&lock);
  for (std::int32_t slot = 0; slot < kSlotCount; ++slot) {
    Entry& entry = entries[slot];
    if (entry.display != &display) continue;
    // Just the view goes; the analyzer and its feature stay in the slot and FeedSlot still reaches
    // them.
    display.ReleaseView();
    entry.display = nullptr;
  }
}

// Call this while the controls still exist, since it asks them for their place in the tree and
// detaches them. Display and tuner are tested apart: a slot whose tuner alone lies within keeps
// its analyzer.
void YProductAnalysisSlots::ReleaseWithin(const YControl& within) {
  YLocker held(&lock);
  for (std::int32_t slot = 0; slot < kSlotCount; ++slot) {
    Entry& entry = entries[slot];
    if (entry.display != nullptr && entry.display->IsInSubtreeOf(&within)) Release(entry);
    if (entry.tuner != nullptr && entry.tuner->IsInSubtreeOf(&within)) ReleaseTuner(entry);
  }
}

void YProductAnalysisSlots::Clear() {
  SetActive(false);
  YLocker held(&lock);
  for (std::int32_t slot = 0; slot < kSlotCount; ++slot) {
    Release(entries[slot]);
    ReleaseTuner(entries[slot]);
  }
}
