#include <cmath>
#include <cstdlib>

#include "foundation/system/Guard.h"
#include "foundation/threads/YLocker.h"
#include "platform/PlatformClock.h"
#include "plugin/base/HostSendScope.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/base/YAudioPluginInterface.h"
#include "plugin/base/YParameterMenu.h"
#include "plugin/parameters/YParameter.h"

namespace {

// Set by every parameter's construction; a row whose parameter lacks it is not refreshed.
constexpr std::uint32_t kRefreshedByHost = 1u << 19;
constexpr std::int64_t kGestureTimeout = 1000;

std::uint64_t Now() { return platform::MillisecondTicks(); }

}  // namespace

void YAudioPluginInterface::SendAutomation(std::int32_t parameterIndex, double value,
                                           std::optional<std::uint32_t> unlessHostSetSince) {
  if (plugin == nullptr) return;
  Guarded("YAudioPluginInterface::SendAutomation", [&] {
    if (parameterIndex < 0 || parameterIndex >= plugin->GetHostParameterCount()) return;
    HostSendScope sending(*plugin);
    BeginGesture(parameterIndex);
    if (unlessHostSetSince) {
      RefreshParameterValue(parameterIndex, value, *unlessHostSetSince);
    } else {
      SendParameterValue(parameterIndex, value);
    }
  });
}

void YAudioPluginInterface::SendAllAutomation(YAudioPluginBase& plugin) {
  Guarded("YAudioPluginInterface::SendAllAutomation", [&] {
    if (plugin.GetInterface() != nullptr) {
      SendMovedRows(plugin);
      if (YAudioPluginInterface* host = plugin.GetInterface()) host->EndAllGestures();
      // A change the blocks apply, and the rows a multiparameter drives from it, move after this.
      plugin.MarkDrivenRowsMoved();
      return;
    }
    HostSendScope sending(plugin);
    const std::int32_t n = std::min(plugin.GetHostParameterCount(), plugin.GetRowCount());
    for (std::int32_t i = 0; i < n; ++i) {
      YParameterRecord record;
      record.parameter = plugin.GetRow(i)->parameter;
      record.parameter->FireUserEdit(record);
    }
  });
}

bool YAudioPluginInterface::SendMovedRows(YAudioPluginBase& plugin) {
  YAudioPluginInterface* host = plugin.GetInterface();
  if (host == nullptr) return false;
  bool sent = false;
  Guarded("YAudioPluginInterface::SendMovedRows", [&] {
    HostSendScope sending(plugin);
    const std::int32_t n = std::min(plugin.GetHostParameterCount(), plugin.GetRowCount());
    for (std::int32_t i = 0; i < n; ++i) {
      YAudioPluginBase::Parameter& row = *plugin.GetRow(i);
      // Readings and hidden rows take no edits from a host, so it hears none of them.
      if ((row.parameter->Flags & kRefreshedByHost) == 0 || !row.parameter->IsAutomatable()) continue;
      // Before the value is read: a host's set on its audio thread after this refuses the refresh.
      const std::uint32_t hostSets = host->HostSetsOf(i);
      // The host set the row after what it holds (its value waits for a block): told the older
      // value, the host would take it as known and drop its next set of it as an echo.
      if (plugin.GetHostValueCopy().IsWaiting(i)) continue;
      const double v = row.parameter->GetNormalized();
      if (!(std::fabs(v - row.GetSentValue()) >= 1e-8)) continue;
      // A host's own set, and its echo of one of ours, go back to it as nothing new.
      if (!host->HostKnowsValue(i, v)) {
        // The host set the row after the read: the row holds its value now, which the next pass
        // finds known.
        if (!host->RefreshParameterValue(i, v, hostSets)) continue;
        sent = true;
      }
      row.SetSentValue(v);
    }
  });
  return sent;
}

void YAudioPluginInterface::BeginGesture(std::int32_t parameterIndex) {
  YLocker locker(&lock);
  const std::uint64_t now = Now();
  for (OpenGesture& gesture : openGestures) {
    if (gesture.parameterIndex == parameterIndex) {
      gesture.startTime = now;
      return;
    }
  }
  openGestures.Append(OpenGesture{parameterIndex, now});
  BeginParameterEdit(parameterIndex);
}

void YAudioPluginInterface::EndGesture(std::int32_t parameterIndex) {
  YLocker locker(&lock);
  for (std::int32_t i = 0; i < openGestures.GetCount(); ++i) {
    if (openGestures[i].parameterIndex != parameterIndex) continue;
    EndParameterEdit(parameterIndex);
    openGestures.RemoveAt(i, true);
    return;
  }
}

void YAudioPluginInterface::EndAllGestures() {
  YLocker locker(&lock);
  // One adapter failure must not leave the later gestures open.
  for (const OpenGesture& gesture : openGestures) {
    Guarded("YAudioPluginInterface::EndAllGestures", [&] { EndParameterEdit(gesture.parameterIndex); });
  }
  openGestures.Clear();
}

void YAudioPluginInterface::EndIdleGestures() {
  YLocker locker(&lock);
  if (openGestures.IsEmpty()) return;
  const std::uint64_t now = Now();
  for (std::int32_t i = 0; i < openGestures.GetCount();) {
    const OpenGesture gesture = openGestures[i];
    if (std::llabs(static_cast<long long>(gesture.startTime - now)) > kGestureTimeout) {
      openGestures.RemoveAt(i, true);
      Guarded("YAudioPluginInterface::OnTimer", [&] { EndParameterEdit(gesture.parameterIndex); });
    } else {
      ++i;
    }
  }
}

void YAudioPluginInterface::TouchAutomation(std::int32_t parameterIndex, YParameterTouch& touch) {
  if (touch.type == YParameterTouch::LeftDown) {
    BeginGesture(parameterIndex);
  } else if (touch.type == YParameterTouch::LeftUp) {
    EndGesture(parameterIndex);
  }
}

void YAudioPluginBase::Parameter::TouchAutomation(YAudioPluginBase& plugin, std::int32_t index,
                                                  YParameterTouch& touch) {
  Guarded("YAudioPluginBase::Parameter::TouchAutomation", [&] {
    if (plugin.interface != nullptr) plugin.interface->TouchAutomation(index, touch);
    const bool valid = index >= 0 && index < plugin.GetRowCount();
    const double v = valid ? plugin.GetRow(index)->parameter->GetNormalized() : 0.0;
    switch (touch.type) {
      case YParameterTouch::LeftDown:
        plugin.OnParameterFromMIDI(index, v);
        break;
      case YParameterTouch::LeftUp:
        plugin.CloseUndoEntry(index, v);
        break;
      case YParameterTouch::RightUp:
        if (RightClickOpensParameterMenu(touch) && plugin.ShowParameterMenu(index, touch.control)) {
          touch.type = YParameterTouch::Consumed;
        }
        break;
      default:
        break;
    }
  });
}
