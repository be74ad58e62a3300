#include "plugin/parameters/YParameterBase.h"

#include "foundation/events/YEventQueue.h"
#include "foundation/system/Guard.h"
#include "plugin/base/PostOutsideBlocks.h"
#include "plugin/base/YAudioThreadScope.h"
#include "plugin/parameters/YParameterOwner.h"

void YParameterBase::ApplyNormalized(double) { NotifyApplied(); }

bool YParameterBase::SetNormalized(double) { return PostValueChanged(); }

void YParameterBase::SetNowNormalized(double x) {
  if (!HasFlags(Stepped)) {
    ApplyNormalized(x);
  } else if (SetNormalized(x)) {
    ApplyNormalized(GetNormalized());
  }
}

YString YParameterBase::GetName(bool) const { return YString(); }

void YParameterBase::NotifyApplied() {
  if (Plugin != nullptr) Plugin->NoteStateChange();
  if (HasFlags(MarksPluginChanged) && Plugin != nullptr) Plugin->MarkSettingsChanged();
  YParameterRecord record = MakeRecord();
  Guarded("YEvent::ExecuteImmediately", [&] { OnApplied(record); });
  AppliedEvent.ExecuteImmediately(record);
}

YParameterBase::~YParameterBase() {
  for (std::atomic<YParameterMarkTable*>& table : markedIn) {
    if (YParameterMarkTable* marks = table.load(std::memory_order_acquire)) marks->Forget(this);
  }
}

void YParameterBase::NoteMarkedIn(YParameterMarkTable* table) {
  for (std::atomic<YParameterMarkTable*>& slot : markedIn) {
    YParameterMarkTable* held = slot.load(std::memory_order_relaxed);
    if (held == table) return;
    if (held == nullptr && slot.compare_exchange_strong(held, table, std::memory_order_release)) return;
    if (held == table) return;
  }
}

void YParameterBase::ForgetMarkedIn(const YParameterMarkTable* table) const {
  for (std::atomic<YParameterMarkTable*>& slot : markedIn) {
    YParameterMarkTable* held = const_cast<YParameterMarkTable*>(table);
    slot.compare_exchange_strong(held, nullptr, std::memory_order_acq_rel);
  }
}

bool YParameterBase::PostValueChanged(bool wait) {
  // A value set is posted through here, whichever road set it.
  if (Plugin != nullptr) Plugin->NoteStateChange();
  if (PostDeferral::IsActive()) return false;
  // A block's changes (automation, driven targets) are never posted there (a post can allocate):
  // the owner's timer posts what the block marked.
  if (YAudioThreadScope::IsAudioThread()) return Plugin != nullptr && Plugin->MarkValueChanged(*this);
  // The handler count, the pending count and the post are one step under the lock, so two
  // threads never post the same parameter twice.
  return PostOutsideBlocks(wait, [this] { PostIfIdle(); });
}

void YParameterBase::PostIfIdle() {
  if (ValueChangedEvent.GetHandlerCount() > 0 && ValueChangedEvent.GetPendingCount() == 0) {
    YParameterRecord record = MakeRecord();
    ValueChangedEvent.Post(&GlobalEventQueue(), record);
  }
}

void YParameterBase::SetValueAndNotify(bool send, bool force, bool post) {
  if (!force && HasFlags(HostRegistered) && !HasFlags(Stepped)) {
    YParameterRecord record = MakeRecord();
    FireEdit(record);
  } else {
    ApplyNormalized(GetNormalized());
  }
  if (send) {
    YParameterRecord record = MakeRecord();
    FireSend(record);
  }
  if (post) PostValueChanged();
}
