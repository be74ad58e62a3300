#include <cmath>

#include "foundation/system/Guard.h"
#include "foundation/threads/YLocker.h"
#include "platform/PlatformClock.h"
#include "plugin/base/YAudioPluginBase.h"
#include "plugin/base/YAudioPluginInterface.h"
#include "plugin/base/YAudioThreadScope.h"
#include "plugin/parameters/YParameter.h"

void YAudioPluginBase::EchoToHost(std::int32_t row, double value, std::optional<std::uint32_t> hostSets) {
  if (interface == nullptr || IsSendingOnThisThread()) return;
  if (row < 0 || row >= rows.GetCount()) return;
  Parameter& entry = *rows[row];
  const double before = entry.GetSentValue();
  if (!(std::fabs(value - before) >= 1e-8)) return;
  const bool visible = row < GetHostParameterCount();
  // A caller that set the row itself: the host's sets so far, so that the timer, which sends what
  // the audio thread queues much later, sends nothing over a host's set that came after.
  if (!hostSets) hostSets = interface->HostSetsOf(row);
  if (YAudioThreadScope::IsAudioThread()) {
    // The adapter, the history and the event queue are not for the audio thread.
    if (visible) changeQueue.PushHost({row, value, hostSets});
    changeQueue.PushUndo({row, before, platform::MillisecondTicks()});
  } else {
    if (visible) interface->SendAutomation(row, value, hostSets);
    UndoStore(row, before);
  }
  entry.SetSentValue(value);
}

void YAudioPluginBase::DrainParameterChanges() {
  bool recorded = false;
  Guarded("YAudioPluginBase::DrainParameterChanges", [&] {
    YLocker locker(&changeQueue.lock);
    YParameterChangeQueue::HostRecord send;
    while (changeQueue.PopHost(send)) {
      if (interface != nullptr) interface->SendAutomation(send.row, send.value, send.hostSets);
    }
    YParameterChangeQueue::UndoRecord undo;
    const std::uint64_t now = platform::MillisecondTicks();
    while (changeQueue.PopUndo(undo, now)) {
      UndoStoreAt(undo.row, undo.valueBefore, undo.time);
      recorded = true;
    }
    std::int32_t row = 0;
    while (YParameterBase* parameter = changeQueue.TakeMarked(row)) {
      parameter->PostValueChanged();
      ++row;
    }
    meterMarks.Drain([](YParameterBase* meter) { meter->PostValueChanged(); });
    valueMarks.Drain([](YParameterBase* parameter) { parameter->PostValueChanged(); });
  });
  // Outside the queue's lock: the buttons take the editor lock, and a host may answer a value with a
  // set of its own.
  if (recorded) UpdateUndoButtons();
  // Rows still moving (a glide, a module's own smoothing) are looked at again on the next tick,
  // until one finds none moved.
  if (interface != nullptr && drivenRowsMoved.exchange(false, std::memory_order_relaxed) &&
      YAudioPluginInterface::SendMovedRows(*this))
    MarkDrivenRowsMoved();
}
