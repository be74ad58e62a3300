#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "foundation/system/AudioThreadGuard.h"
#include "foundation/threads/YBackoffSleep.h"
#include "foundation/threads/YLocker.h"
#include "platform/PlatformClock.h"
#include "plugin/base/HostCallLock.h"
#include "plugin/base/YAudioPluginBase.h"
#include "plugin/base/YAudioThreadScope.h"
#include "plugin/base/YBlockLocker.h"
#include "plugin/parameters/YParameter.h"

namespace {

// A block ran this recently: the audio thread is alive and takes scheduled values.
constexpr std::int64_t kAudioRunning = 1025;
// How long an exchange waits for a block at a time, while blocks run.
constexpr std::int32_t kBlockWait = 250;
// A deferrable exchange or a save's settle waits this many of the blocks' recent longest gaps,
// and a few milliseconds more for a host's scheduling.
constexpr std::int32_t kDeferrableGaps = 4;
constexpr std::int32_t kDeferrableSlackMilliseconds = 4;

// The plug-in (a contained module) that owns a row of another owner's table.
YAudioPluginBase* OwningModule(const YParameter& parameter) {
  return parameter.Plugin != nullptr ? parameter.Plugin->GetPluginBase() : nullptr;
}

}  // namespace

void YAudioPluginBase::SetParameterFromHost(std::int32_t time, std::int32_t row, double value) {
  // The adapters limit the value; a NaN must still never reach a parameter.
  if (std::isnan(value)) return;
  value = std::clamp(value, 0.0, 1.0);
  GuardedOnAudioThread("YAudioPluginBase::SetParameterFromHost", [&] {
    YRowChange change{row, time, value, YRowChange::HostValue};
    {
      // The row's edited value is set at once when the table is free (every load holds it) and
      // no block runs beside this set: on the blocks' own thread, or, on another thread while no
      // block runs, under the blocks' locks, which a first block may then find busy once. So the
      // host reads back what it set. While blocks run the block sets it, since setting a row
      // touches what the block reads, and the table is not taken either: the host's reads on the
      // blocks' thread, which only try it, find it free. Either way only the block applies it.
      const bool mayWait = MayWaitHere();
      const bool beside = mayWait && ArePlayingBlocks();
      if (beside) {
        hostValueCopy.Queue(row, value);
        DeliverRowChange(change);
        return;
      }
      const HostCallLocker table(parameterTableLock, true);
      std::optional<HostCallLocker> settings;
      std::optional<HostCallLocker> processing;
      if (mayWait && table.IsHeld()) {
        settings.emplace(*settingsLock, true);
        processing.emplace(*processingLock, true);
      }
      const bool blockLocksHeld = !mayWait || (settings && settings->IsHeld() && processing->IsHeld());
      // Behind a value of the row that still waits in the inbox, this one waits too: set at once,
      // it would be overwritten when the block takes the older one. With no block to take the
      // ring, a thread holding the blocks' locks takes it first (the lane is the audio thread's).
      if (table.IsHeld() && mayWait && blockLocksHeld && hostValueCopy.IsWaiting(row)) TakeRing();
      if (table.IsHeld() && blockLocksHeld && !hostValueCopy.IsWaiting(row)) {
        if (interface != nullptr && (row < 0 || row >= GetHostParameterCount())) return;
        if (row < 0 || row >= rows.GetCount()) return;
        YParameter& parameter = *rows[row]->parameter;
        if (parameter.Plugin != static_cast<YParameterOwner*>(this)) {
          // A row of a contained module's parameter: the module's own blocks take it. A module
          // whose lane is full leaves it to this inbox, whose block passes it on.
          YAudioPluginBase* owner = OwningModule(parameter);
          if (owner == nullptr) return;
          if (owner->HasRoomForPassedChange()) {
            owner->SetParameterFromHost(time, parameter.HostIndex, value);
            return;
          }
          hostValueCopy.Queue(row, value);
        } else {
          // The display is refreshed from the interface timer, not posted from here.
          YParameterBase::PostDeferral deferral;
          if (!parameter.SetNormalized(value)) return;
          changeQueue.MarkDisplay(row);
          change.kind = YRowChange::HostApply;
        }
      } else {
        // A load holds the table (or a block's locks are busy): the host's read meanwhile answers
        // what the host set, which the block after the load takes over the loaded state.
        hostValueCopy.Queue(row, value);
      }
    }
    DeliverRowChange(change);
  });
}

void YAudioPluginBase::SetBypassFromHost(bool bypassed) { SendHostSwitch(YRowChange::BypassSwitch(bypassed)); }

void YAudioPluginBase::ChangeProgramFromHost(double position, std::uint8_t program) {
  SendHostSwitch(YRowChange::ProgramSwitch(position, program));
}

void YAudioPluginBase::SendHostSwitch(const YRowChange& change) {
  GuardedOnAudioThread("YAudioPluginBase::SendHostSwitch", [&] {
    // Entered again on the block's thread, which holds them already; a set-up, a load or a save
    // on another thread holds them while it writes what a switch sets.
    const YBlockLocker locks(settingsLock.get(), processingLock.get());
    if (!locks.IsHeld()) {
      DeliverRowChange(change);
      return;
    }
    // What the host sent before the switch lands before it. The block's own points taken here
    // are set already; their ramps start in this block as they would at its start.
    if (HasPendingRowChanges()) TakeInboxInOrder();
    // One held beside the ring still, the lane's turn taken, lands before it.
    YRowChange now = change;
    now.order = inboxOrder.fetch_add(1, std::memory_order_relaxed);
    TakeInOrder(now, false, false);
  });
}

void YAudioPluginBase::TakeSwitch(const YRowChange& change) {
  if (change.kind == YRowChange::Bypass) {
    SetBypass(change.value > 0.5);
    return;
  }
  try {
    ProcessProgramChange(0, change.value, 0, static_cast<std::uint8_t>(change.time));
  } catch (const YException&) {
    // A filter's refusal leaves the program as it was; the rest of the inbox still lands.
  }
}

void YAudioPluginBase::DeliverRowChange(const YRowChange& sent) {
  YRowChange change = sent;
  change.order = inboxOrder.fetch_add(1, std::memory_order_relaxed);
  // The thread that runs the blocks (inside one, or between two as hosts automate) never waits:
  // its changes go to the lane, or through the ring while another thread has the lane's turn (a
  // set-up that holds the block's locks, another thread of the host's that ran blocks).
  const bool blocksThread = !MayWaitHere();
  if (blocksThread) {
    // While a stand-in plays, the loading thread takes the ring before the blocks come back, so
    // the instance holds the host's values from its first block on; the lane is the audio thread's.
    if (blocksElsewhere.load(std::memory_order_acquire) && changeRing.TryPush(change)) return;
    const YAudioLane::Turn turn(audioLane, YAudioLane::Turn::Wait::No);
    if (turn.IsHeld()) {
      const std::optional<YRowChange> gone = audioLane.Push(change);
      if (gone && gone->kind == YRowChange::HostValue) hostValueCopy.Taken(gone->row);
      return;
    }
  }
  YBackoffSleep backoff;
  while (!changeRing.TryPush(change)) {
    // Full. A value from a thread that must not wait (one that ran blocks, perhaps of another
    // instance, as a host's audio thread that sets this one between its blocks) is held beside the
    // ring, a later value of its row superseding it, for the next block to take in order. An edit
    // comes from an editor's thread, which may wait, as does a value of a row outside the host's
    // copy, which no host sees: the next block takes the changes, which the thread waits for while
    // blocks run (taking the block's locks instead would play the blocks that meet them dry); a
    // ring that stays full has no block to drain it, and the thread takes the changes itself under
    // the block's locks.
    if (change.IsSwitch() && !YAudioThreadScope::MayWait()) {
      heldSwitches.Hold(change);
      return;
    }
    if (change.kind != YRowChange::Edit && !YAudioThreadScope::MayWait()) {
      // A value its sender set already is held as a host's value too, which the host's reads answer.
      if (change.kind == YRowChange::HostApply) hostValueCopy.Queue(change.row, change.value);
      if (hostValueCopy.Hold(change.row, change.order)) return;
    }
    // The blocks' own thread, its lane's turn taken: waiting here would wait for its own next
    // block, or for the set-up that holds the block's locks. The change gives way, as one does in
    // a full lane.
    if (blocksThread) {
      // A host's value the copy counted as waiting waits no more.
      if (change.kind != YRowChange::Edit) hostValueCopy.Taken(change.row);
      return;
    }
    if (ArePlayingBlocks()) {
      backoff.Pause();
      continue;
    }
    const YLocker settings(settingsLock.get());
    const YLocker processing(processingLock.get());
    TakeRing();
  }
}

void YAudioPluginBase::KeepHostValues() {
  const std::int32_t count = std::min(GetHostParameterCount(), rows.GetCount());
  hostValueCopy.KeepAll(count, [&](std::int32_t row) {
    const YParameterBase* parameter = GetHostRowParameter(row);
    return parameter != nullptr ? parameter->GetNormalized() : 0.0;
  });
}

bool YAudioPluginBase::MayWaitHere() const {
  if (YAudioThreadScope::MayWait()) return true;
  if (YAudioThreadScope::IsAudioThread()) return false;
  // Blocks that a stand-in plays still run on their thread.
  const std::uint32_t blocks = blocksThread.load(std::memory_order_relaxed);
  return blocks != 0 && blocks != YAudioThreadScope::ThisThread() &&
         (ArePlayingBlocks() || blocksElsewhere.load(std::memory_order_acquire));
}

bool YAudioPluginBase::AreBlocksRunning() const {
  return !blocksElsewhere.load(std::memory_order_acquire) &&
         std::llabs(static_cast<long long>(platform::MillisecondTicks()) - lastBlockTime.load(std::memory_order_relaxed)) <
         kAudioRunning;
}

void YAudioPluginBase::StampBlockTime(std::int64_t now) {
  // The first block's gap would be the time since the construction stamped the clock.
  const auto gap = !blockRan.load(std::memory_order_relaxed)
                       ? 0
                       : static_cast<std::int32_t>(std::clamp<std::int64_t>(
                             now - lastBlockTime.load(std::memory_order_relaxed), 0, kAudioRunning));
  const std::int32_t kept = recentBlockGap.load(std::memory_order_relaxed) * 7 / 8;
  recentBlockGap.store(std::max(gap, kept), std::memory_order_relaxed);
  lastBlockTime.store(now, std::memory_order_relaxed);
  stampedBlocks.store(stampedBlocks.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

std::int32_t YAudioPluginBase::GetBlockPaceWait(std::int32_t cap) const {
  return std::min(kDeferrableGaps * recentBlockGap.load(std::memory_order_relaxed) + kDeferrableSlackMilliseconds, cap);
}

bool YAudioPluginBase::BlocksLookStopped(std::uint32_t unanswered) const {
  return GetStampedBlocks() == unanswered &&
         std::llabs(static_cast<long long>(platform::MillisecondTicks()) - lastBlockTime.load(std::memory_order_relaxed)) >
             GetBlockPaceWait(static_cast<std::int32_t>(kAudioRunning));
}

bool YAudioPluginBase::BlockExchanger::ExchangeOrDefer(YBlockExchange& exchange) {
  if (!YDeferrableStorageStep::IsOn() || !plugin.MayWaitHere() || !plugin.ArePlayingBlocks()) {
    Exchange(exchange);
    return true;
  }
  // A module's exchanges are taken at its outermost container's block starts: when one went
  // untaken, no block would come for another module's either, so they share what was seen.
  YAudioPluginBase* outermost = &plugin;
  while (YAudioPluginBase* container = outermost->GetContainerPlugin()) outermost = container;
  std::uint32_t& untaken = outermost->blockExchanger.untakenAt;
  const std::uint32_t blocks = outermost->GetStampedBlocks();
  // No block came since a whole wait for one: none is waited for again until one comes.
  if (blocks == untaken) return false;
  if (plugin.blockHandoff.HandOver(exchange, outermost->GetBlockPaceWait(kBlockWait))) return true;
  untaken = blocks;
  return false;
}

void YAudioPluginBase::BlockExchanger::Exchange(YBlockExchange& exchange) {
  // The thread that runs the blocks (between two) finds the locks free, as does one while no
  // block runs; any other thread waits for a block's start, one that once ran a block too.
  while (plugin.MayWaitHere() && plugin.ArePlayingBlocks()) {
    if (plugin.blockHandoff.HandOver(exchange, kBlockWait)) return;
  }
  const YLocker processing(plugin.processingLock.get());
  exchange.Run(false);
}

void YAudioPluginBase::DrainRowChanges() {
  blockHandoff.RunPending();
  TakeInboxInOrder();
  // Contained modules take theirs here too, before the container's sub-blocks: a module that does
  // not run this block (switched off, bypassed) must not hold its changes back.
  DrainContainedRowChanges();
}

void YAudioPluginBase::TakeInboxInOrder(bool mayKeep) {
  // In the order the changes were sent, whichever way they came: a host's point that waited in
  // the lane before another thread's change of its row must not land over that change.
  // Without the lane's turn (a thread between its blocks pushes at this moment) everything waits
  // for the next block, in order; a take of everything at once on a thread that may wait waits
  // for the push.
  const bool waits = !mayKeep && MayWaitHere();
  const YAudioLane::Turn turn(audioLane, waits ? YAudioLane::Turn::Wait::Yes : YAudioLane::Turn::Wait::No);
  if (!turn.IsHeld()) return;
  const bool holding = hostValueCopy.IsHolding();
  audioLane.Drain([&](const YRowChange& point) {
    changeRing.Drain([&](const YRowChange& change) {
      return SentBefore(change, point) && TakeInOrder(change, holding, mayKeep);
    });
    return TakeInOrder(point, holding, mayKeep);
  });
  TakeRing(mayKeep);
}

void YAudioPluginBase::TakeRing(bool mayKeep) {
  const bool holding = hostValueCopy.IsHolding();
  changeRing.Drain([&](const YRowChange& change) { return TakeInOrder(change, holding, mayKeep); });
  // What is still held was sent after everything taken, or beside it.
  if (hostValueCopy.IsHolding()) {
    hostValueCopy.TakeEveryHeld([&](std::int32_t row, double value) { TakeHeldValue(row, value); });
  }
  if (heldSwitches.IsHolding()) heldSwitches.TakeEach([&](const YRowChange& change) { TakeSwitch(change); });
}

bool YAudioPluginBase::TakeInOrder(const YRowChange& change, bool holding, bool mayKeep) {
  if (change.IsSwitch()) {
    heldSwitches.TakeEarlier(change, [&](const YRowChange& held) { TakeSwitch(held); });
  } else if (holding) {
    if (const std::optional<double> value = hostValueCopy.TakeHeld(change.row, change.order)) {
      TakeHeldValue(change.row, *value);
    }
  }
  return TakeRowChange(change, mayKeep);
}

void YAudioPluginBase::TakeHeldValue(std::int32_t row, double value) {
  // Late, it ramps across the block rather than jumping at its start; applied too when the row
  // holds it already (a value its sender set), which sets nothing. Nothing keeps it for a later
  // block: a module's full lane gives way to it as its own rule says.
  TakeRowChange(YRowChange{row, AutomationPoint::kUndeterminedTime, value, YRowChange::HostValue}, false);
  TakeRowChange(YRowChange{row, AutomationPoint::kUndeterminedTime, value, YRowChange::HostApply}, false);
}

void YAudioPluginBase::TakeRowChangesAtOnce() {
  // Everything now, as a save must see it: a module's full lane gives way by its own rule.
  TakeInboxInOrder(false);
  // The ramps end on their last point now.
  while (AutomationNode* node = automationNodes.GetHead()) {
    const std::int32_t row = node->rowIndex;
    const double last = node->points[std::max(node->pointCount - 1, 0)].value;
    UnlinkAutomationNode(automationNodes, node, false);
    if (YParameterBase* parameter = GetHostRowParameter(row)) parameter->SetNowNormalized(last);
  }
}

bool YAudioPluginBase::ForwardWaitingHostPoints(YAudioPluginBase& standIn) {
  const YAudioLane::Turn turn(audioLane, YAudioLane::Turn::Wait::No);
  if (!turn.IsHeld()) return false;
  // They stay in the lane, which the load's end takes with the ring in the order they were sent:
  // a forward that found the turn taken comes a block late, when the stand-in's points are in the
  // ring already, so moved behind them they would land over newer ones.
  audioLane.ForEach([&](const YRowChange& change) {
    // A switch is the instance's own, which takes it at the load's end.
    if (change.kind == YRowChange::HostValue || change.kind == YRowChange::HostApply) {
      standIn.SetParameterFromHost(change.time, change.row, change.value);
    }
  });
  return true;
}

void YAudioPluginBase::DrainRowChangesIfFree() {
  // Most blocks bring a module nothing: then no lock is tried (modules inside it take theirs at
  // their own block's start).
  if (!HasPendingRowChanges()) return;
  // The module's own locks, only tried: a module another thread sets up keeps its changes.
  const YBlockLocker locks(settingsLock.get(), processingLock.get());
  if (locks.IsHeld()) DrainRowChanges();
}

bool YAudioPluginBase::HasPendingRowChanges() const {
  return changeRing.HasChanges() || audioLane.GetCount() != 0 || blockHandoff.IsPending() || hostValueCopy.IsHolding() ||
         heldSwitches.IsHolding();
}

void YAudioPluginBase::ReserveContainedRing() {
  if (!changeRing.HasChanges()) changeRing.Resize(std::clamp(GetRowCount(), kLeastContainedRing, YChangeRing::kCapacity));
}

bool YAudioPluginBase::HasRoomForPassedChange() {
  if (MayWaitHere() || !audioLane.IsFull()) return true;
  audioLane.MarkShort();
  return false;
}

bool YAudioPluginBase::TakeRowChange(const YRowChange& change, bool mayKeep) {
  if (change.IsSwitch()) {
    TakeSwitch(change);
    return true;
  }
  const std::int32_t row = change.row;
  if (row < 0 || row >= rows.GetCount()) return true;
  if (change.kind == YRowChange::Edit) {
    ScheduleEdit(change.time, row, change.value);
    return true;
  }
  if (interface != nullptr && row >= GetHostParameterCount()) return true;
  YParameter& parameter = *rows[row]->parameter;
  if (parameter.Plugin != static_cast<YParameterOwner*>(this)) {
    if (YAudioPluginBase* owner = OwningModule(parameter)) {
      if (mayKeep && !owner->HasRoomForPassedChange()) return false;
      owner->SetParameterFromHost(change.time, parameter.HostIndex, change.value);
    }
    if (change.kind == YRowChange::HostValue) hostValueCopy.Taken(row);
    return true;
  }
  YParameterBase::PostDeferral deferral;
  if (change.kind == YRowChange::HostValue) {
    const bool moved = parameter.SetNormalized(change.value);
    hostValueCopy.Taken(row);
    if (!moved) return true;
    changeQueue.MarkDisplay(row);
  }
  if (parameter.HasFlags(YParameterBase::Stepped) || (blockFlags & FirstSubBlockPending) != 0) {
    parameter.ApplyNormalized(parameter.GetNormalized());
  } else {
    ScheduleEdit(change.time, row, change.value);
  }
  return true;
}

void YAudioPluginBase::SetParameterLive(std::int32_t row, double value) {
  if (AreBlocksRunning()) {
    SetParameterEdited(liveEditDelay, row, value);
    return;
  }
  CancelPendingAutomation(row);
  if (row >= 0 && row < rows.GetCount()) rows[row]->parameter->SetNowNormalized(value);
}

void YAudioPluginBase::ApplyLiveEdit(std::int32_t row, double value) { SetParameterLive(row, value); }

void YAudioPluginBase::CancelPendingAutomation(std::int32_t row) {
  YLocker processingLocker(processingLock.get());
  if (AutomationNode* node = automationNodes.Find(row)) UnlinkAutomationNode(automationNodes, node, false);
}

void YAudioPluginBase::UnlinkAutomationNode(YAutomationNodeList& list, AutomationNode* node, bool keep) {
  list.Unlink(node);
  if (!keep) FreeAutomationNode(node);
}
