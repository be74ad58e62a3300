#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "foundation/system/AudioThreadGuard.h"
#include "foundation/threads/YLocker.h"
#include "platform/PlatformClock.h"
#include "plugin/base/HostCallLock.h"
#include "plugin/base/YAudioPluginBase.h"
#include "plugin/parameters/YParameter.h"

namespace {

// A block ran this recently: the audio thread is alive and takes scheduled values.
constexpr std::int64_t kAudioRunning = 1025;

}  // namespace

void YAudioPluginBase::SetParameterFromHost(std::int32_t time, std::int32_t row, double value) {
  // The adapters limit the value; a NaN must still never reach a parameter.
  if (std::isnan(value)) return;
  value = std::clamp(value, 0.0, 1.0);
  GuardedOnAudioThread("YAudioPluginBase::SetParameterFromHost", [&] {
    const HostCallLocker table(parameterTableLock, true);
    if (!table.IsHeld()) return;
    const HostCallLocker settings(*settingsLock, false);
    if (!settings.IsHeld()) return;
    if (interface != nullptr && (row < 0 || row >= GetHostParameterCount())) return;
    if (row < 0 || row >= rows.GetCount()) return;
    YParameter& parameter = *rows[row]->parameter;
    if (parameter.Plugin != static_cast<YParameterOwner*>(this)) {
      // A row of a contained module's parameter: the module sets it under its own locks.
      if (auto* owner = dynamic_cast<YAudioPluginBase*>(parameter.Plugin)) {
        owner->SetParameterFromHost(time, parameter.HostIndex, value);
      }
      return;
    }
    const bool atOnce = parameter.HasFlags(YParameterBase::Stepped) || (blockFlags & FirstSubBlockPending) != 0;
    // A scheduled change takes the third lock of the order, the block's own: inside a block the
    // audio thread holds it already, between blocks it only tries it, so the scheduling enters it
    // again and never waits. A busy lock drops the change like the other two.
    std::optional<HostCallLocker> processing;
    if (!atOnce) {
      processing.emplace(*processingLock, true);
      if (!processing->IsHeld()) return;
    }
    // The display is refreshed from the interface timer, not posted from here.
    YParameterBase::PostDeferral deferral;
    if (!parameter.SetNormalized(value)) return;
    changeQueue.MarkDisplay(row);
    if (atOnce) {
      parameter.ApplyNormalized(parameter.GetNormalized());
    } else {
      SetParameterEdited(time, row, value);
    }
  });
}

void YAudioPluginBase::SetParameterLive(std::int32_t row, double value) {
  if (std::llabs(static_cast<long long>(platform::MillisecondTicks()) - lastBlockTime.load(std::memory_order_relaxed)) < kAudioRunning) {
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
  if (!keep) freeAutomationNodes.PushFront(node);
}
