#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "foundation/system/Guard.h"
#include "foundation/threads/YLocker.h"
#include "foundation/threads/YTimerService.h"
#include "platform/PlatformClock.h"
#include "plugin/base/PluginStatics.h"
#include "plugin/base/YAudioPluginBase.h"
#include "plugin/base/YAudioPluginInterface.h"
#include "plugin/parameters/YParameter.h"
#include "storage/store/PresetTreeMark.h"
#include "storage/store/YStoreContext.h"

namespace {

// Edits that follow each other this closely join one entry, whatever rows they change.
constexpr std::uint64_t kJoinAnyRow = 200;
// An edit of a row the open entry holds already joins it this long after the last store.
constexpr std::uint64_t kJoinSameRow = 2000;

bool Suppressed(const YAudioPluginBase& plugin) {
  return plugin.GetUndoSuppression() > 0 || globalUndoSuspend.load(std::memory_order_acquire) > 0;
}

// Raises both suppression counters while an entry is applied, whatever way it ends.
class UndoSuspension {
 public:
  explicit UndoSuspension(YAudioPluginBase& plugin) : plugin(plugin) {
    globalUndoSuspend.fetch_add(1, std::memory_order_acq_rel);
    plugin.AdjustUndoSuppression(1);
  }
  ~UndoSuspension() {
    plugin.AdjustUndoSuppression(-1);
    globalUndoSuspend.fetch_sub(1, std::memory_order_acq_rel);
  }
  UndoSuspension(const UndoSuspension&) = delete;
  UndoSuspension& operator=(const UndoSuspension&) = delete;

 private:
  YAudioPluginBase& plugin;
};

// What an undo or redo applies outside the history's lock: the history may delete the entry
// meanwhile.
std::unique_ptr<YUndoStep> CopyOf(const YUndoStep& step) {
  auto copy = std::make_unique<YUndoStep>(step.kind);
  copy->tree.Assign(step.tree);
  copy->pairs = step.pairs;
  return copy;
}

}  // namespace

void YAudioPluginBase::UndoStore(std::int32_t row, double valueBefore) {
  UndoStoreAt(row, valueBefore, platform::MillisecondTicks());
  UpdateUndoButtons();
}

void YAudioPluginBase::UndoStoreAt(std::int32_t row, double valueBefore, std::uint64_t now) {
  // An edit is recorded before or as it applies.
  NoteStateChange();
  Guarded("YAudioPluginBase::UndoStore", [&] {
    if (Suppressed(*this)) return;
    YLocker locker(&undoHistory.lock);
    YUndoHistory& history = undoHistory;
    YUndoStep* open = history.openEntry;
    if (open != nullptr && now < history.lastStoreTime + kJoinSameRow) {
      const bool held = open->HasRow(row);
      if (now < history.lastStoreTime + kJoinAnyRow || held) {
        // The entry keeps the older value of a row it holds.
        if (!held) open->Append(row, valueBefore);
        history.lastStoreTime = now;
        return;
      }
    }
    auto entry = std::make_unique<YUndoStep>(YUndoStep::Values);
    if (history.CanUndo() && history.GetEntry(history.GetPosition() - 1)->kind == YUndoStep::Values) {
      // The rows of the previous edit at their present values, so undoing this entry returns them
      // to where that edit left them.
      bool done = false;
      for (const YUndoPair& pair : history.GetEntry(history.GetPosition() - 1)->pairs) {
        if (pair.row == row) {
          entry->Append(row, valueBefore);
          done = true;
        } else if (pair.row >= 0 && pair.row < rows.GetCount()) {
          const double current = rows[pair.row]->parameter->GetNormalized();
          if (std::fabs(pair.value - current) >= 1e-6) entry->Append(pair.row, current);
        }
      }
      if (!done) entry->Append(row, valueBefore);
    } else {
      entry->Append(row, valueBefore);
    }
    YUndoStep* pushed = entry.release();
    history.Push(pushed, false, YUndoHistory::kLimit);
    history.openEntry = pushed;
    history.lastStoreTime = now;
  });
}

void YAudioPluginBase::RecordSettingsSnapshot(bool keepEqual) {
  if (Suppressed(*this)) return;
  // Built before the history changes: a failing store leaves it as it was.
  auto snapshot = std::make_unique<YUndoStep>(YUndoStep::Settings);
  Store(YStoreContext{YStoreContext::kSaving, &snapshot->tree});
  {
    YLocker locker(&undoHistory.lock);
    undoHistory.Push(snapshot.release(), !keepEqual, YUndoHistory::kLimit);
    undoHistory.openEntry = nullptr;
    undoHistory.lastStoreTime = 0;
  }
  // The values recorded become the ones the next changes are undone to: the host hears first each
  // row that moved without its knowing (one a multiparameter drove), or it would never hear it.
  YAudioPluginInterface::SendMovedRows(*this);
  for (Parameter* entry : rows) entry->SetSentValue(entry->parameter->GetNormalized());
}

void YAudioPluginBase::UndoStoreSettings(bool keepEqual) {
  NoteStateChange();
  Guarded("YAudioPluginBase::UndoStoreSettings", [&] { RecordSettingsSnapshot(keepEqual); });
  UpdateUndoButtons();
}

std::unique_ptr<YUndoStep> YAudioPluginBase::StepHistoryBack() {
  YLocker locker(&undoHistory.lock);
  YUndoHistory& history = undoHistory;
  const std::int32_t p = history.GetPosition();
  const std::int32_t n = history.GetCount();
  if ((p > 1 && p == n) || (p == 1 && n == 1)) {
    // The present state is not in the history yet: recorded first, so redo can return to it.
    const YUndoStep& last = *history.GetEntry(p - 1);
    if (last.kind == YUndoStep::Values) {
      if (!Suppressed(*this)) {
        auto present = std::make_unique<YUndoStep>(YUndoStep::Values);
        for (const YUndoPair& pair : last.pairs) {
          const bool valid = pair.row >= 0 && pair.row < rows.GetCount();
          present->Append(pair.row, valid ? rows[pair.row]->parameter->GetNormalized() : 0.0);
        }
        history.Push(present.release(), true, YUndoHistory::kLimit);
      }
    } else {
      // A snapshot that fails ends the undo: stepping back would lose the present state.
      RecordSettingsSnapshot(true);
    }
  } else if (p <= 1) {
    return nullptr;
  }
  std::unique_ptr<YUndoStep> applied;
  if (YUndoStep* step = history.StepBack()) applied = CopyOf(*step);
  history.openEntry = nullptr;
  history.lastStoreTime = 0;
  return applied;
}

std::unique_ptr<YUndoStep> YAudioPluginBase::StepHistoryForward() {
  YLocker locker(&undoHistory.lock);
  if (!undoHistory.CanRedo()) return nullptr;
  std::unique_ptr<YUndoStep> applied = CopyOf(*undoHistory.StepForward());
  undoHistory.openEntry = nullptr;
  undoHistory.lastStoreTime = 0;
  return applied;
}

void YAudioPluginBase::Undo() {
  Guarded("YAudioPluginBase::Undo", [&] {
    queuedEditorWork.push_back(QueuedEditorWork{nullptr, -1});
    ApplyQueuedEditorSettings();
  });
  UpdateUndoButtons();
}

void YAudioPluginBase::Redo() {
  Guarded("YAudioPluginBase::Redo", [&] {
    queuedEditorWork.push_back(QueuedEditorWork{nullptr, 1});
    ApplyQueuedEditorSettings();
  });
  UpdateUndoButtons();
}

void YAudioPluginBase::CloseUndoEntry(std::int32_t, double) {
  YLocker locker(&undoHistory.lock);
  undoHistory.openEntry = nullptr;
}

void YAudioPluginBase::ApplyUndoStep(YUndoStep& step) {
  NoteStateChange();
  if (Suppressed(*this)) return;
  UndoSuspension suspension(*this);
  if (step.kind == YUndoStep::Values) {
    ApplyValues(step);
  } else {
    ApplySettings(step);
  }
}

void YAudioPluginBase::ApplyValues(const YUndoStep& step) {
  for (const YUndoPair& pair : step.pairs) {
    if (pair.row < 0 || pair.row >= rows.GetCount()) continue;
    Parameter& entry = *rows[pair.row];
    entry.SetSentValue(pair.value);
    const bool hostRow = interface == nullptr || pair.row < GetHostParameterCount();
    const bool besideBlocks = hostRow && AreBlocksRunning();
    // A host's value of the row that waits in the inbox unset (it met a load's table, or came
    // from a thread other than the blocks' while they play), then this step before the next block:
    // the block sets the row to the host's value as it takes it, and the send order cannot put
    // the step after that, since the step would set the row here, not in the block. So the step's
    // value waits in the inbox too, as a host's later set would (the host's reads answer it).
    const bool behindHostValue = besideBlocks && hostValueCopy.IsWaiting(pair.row);
    if (behindHostValue) {
      hostValueCopy.Queue(pair.row, pair.value);
      DeliverRowChange(YRowChange{pair.row, AutomationPoint::kUndeterminedTime, pair.value, YRowChange::HostValue});
    } else if (entry.parameter->SetNormalized(pair.value)) {
      // The editor's road: the edited value here; while blocks run, a host row's applied value
      // reaches the next block through the inbox, so no block reads it half set. Only applied
      // there: an edit taken by a block would set the row again, over a load that came after it.
      if (besideBlocks) {
        DeliverRowChange(YRowChange{pair.row, AutomationPoint::kUndeterminedTime, entry.parameter->GetNormalized(),
                                    YRowChange::HostApply});
      } else {
        entry.parameter->ApplyNormalized(pair.value);
      }
    }
    if (interface == nullptr) continue;
    // The host hears what the row holds once the inbox is taken, read after its sets were counted:
    // a host's set after the read stands (the host keeps its newer value), one before it is what
    // the host is told.
    const std::uint32_t hostSets = interface->HostSetsOf(pair.row);
    interface->SendAutomation(pair.row, behindHostValue ? pair.value : entry.parameter->GetNormalized(), hostSets);
  }
}

bool YAudioPluginBase::ApplySettings(YUndoStep& step, bool waitForProcessing) {
  // The instance settings stay as they are.
  step.tree.SetFlags(static_cast<std::uint8_t>(step.tree.GetFlags() | kPresetTreeMark));
  if (interface == nullptr || &GetOutermostPlugin() != this) return ApplySettingsLocked(step, waitForProcessing);
  return interface->ChangeStateBesideBlocks([&](YAudioPluginBase& target) {
    // A stand-in reads a copy: the step goes on to this plug-in as it was given.
    if (&target != this) {
      const std::unique_ptr<YUndoStep> copy = CopyOf(step);
      copy->tree.SetFlags(step.tree.GetFlags());
      return target.ApplySettingsLocked(*copy, true);
    }
    return ApplySettingsLocked(step, waitForProcessing);
  });
}

bool YAudioPluginBase::ApplySettingsLocked(YUndoStep& step, bool waitForProcessing) {
  // The message lock before the table, as every load takes them: the store below loads contained
  // modules, whose loads take it again.
  const YLocker message(&MessageThreadLock());
  // Loading may rebuild the host table, whose lock comes first of the plug-in's.
  YLocker tableLocker(&GetOutermostPlugin().parameterTableLock);
  GetOutermostPlugin().KeepHostValues();
  YLocker settingsLocker(settingsLock.get());
  std::optional<YLocker> processingWaited;
  std::optional<YTryLocker> processingTried;
  if (waitForProcessing) {
    processingWaited.emplace(processingLock.get());
  } else {
    processingTried.emplace(processingLock.get(), true);
    if (!processingTried->IsHeld()) return false;
  }
  // The snapshot was written in the current key form.
  Store(YStoreContext{YStoreContext::kCurrentKeyForm, &step.tree});
  ApplyPendingEditorSize();
  return true;
}

bool YAudioPluginBase::ApplySettingsFromEditor(std::unique_ptr<YUndoStep> step) {
  if (step == nullptr) return false;
  if (!queuedEditorWork.empty() && queuedEditorWork.back().historyStep == 0 &&
      queuedEditorWork.back().step->kind == YUndoStep::Settings) {
    // A whole state that nothing follows yet: the newer one replaces it.
    queuedEditorWork.back().step = std::move(step);
  } else {
    queuedEditorWork.push_back(QueuedEditorWork{std::move(step), 0});
  }
  ApplyQueuedEditorSettings();
  return queuedEditorWork.empty();
}

void YAudioPluginBase::ApplyQueuedEditorSettings() {
  while (!queuedEditorWork.empty()) {
    if (Suppressed(*this)) {
      queuedEditorWork.clear();
      return;
    }
    // Taken off before it runs: work that fails is dropped with its message, since retrying it
    // would fail again, and what follows it runs on a later update.
    QueuedEditorWork work = std::move(queuedEditorWork.front());
    queuedEditorWork.erase(queuedEditorWork.begin());
    if (work.historyStep != 0) {
      // Outside the suspension below: undo records the present state first.
      std::unique_ptr<YUndoStep> entry = work.historyStep < 0 ? StepHistoryBack() : StepHistoryForward();
      if (entry) queuedEditorWork.insert(queuedEditorWork.begin(), QueuedEditorWork{std::move(entry), 0});
      continue;
    }
    UndoSuspension suspension(*this);
    if (work.step->kind == YUndoStep::Values) {
      ApplyValues(*work.step);
      continue;
    }
    if (!ApplySettings(*work.step, false)) {
      queuedEditorWork.insert(queuedEditorWork.begin(), std::move(work));
      return;
    }
    // Whole settings changed under the host: it hears each row that moved, as after a load.
    YAudioPluginInterface::SendAllAutomation(*this);
  }
}

void YAudioPluginBase::UpdateUndoButtons() {
  bool undoEnabled = false;
  bool redoEnabled = false;
  {
    YLocker locker(&undoHistory.lock);
    undoEnabled = undoHistory.CanUndo();
    redoEnabled = undoHistory.CanRedo();
  }
  Guarded("YAudioPluginBase::UpdateUndoButtons", [&] { EnableUndoButtons(undoEnabled, redoEnabled); });
}
