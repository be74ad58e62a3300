#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "foundation/system/AudioThreadGuard.h"
#include "foundation/threads/YLocker.h"
#include "plugin/base/YAudioPluginBase.h"
#include "plugin/base/YAudioThreadScope.h"
#include "plugin/parameters/YParameterBase.h"

namespace {

constexpr std::int32_t kUndetermined = AutomationPoint::kUndeterminedTime;
// Normalised changes below this are no change.
constexpr double kSmallestChange = 1e-8;

// The value the processing reads, which the ramps drive (SetNowNormalized moves it).
double GetAutomatedValue(const YParameterBase& parameter) { return parameter.GetAppliedNormalized(); }

// Where a point of time m goes in a node that exists. Times stay non-decreasing: a time inside
// the ramp takes the place of the first point at or after it (directly after a point of the same
// time), and only a time after every point of a full node overwrites its last point. Point 0 is
// never replaced.
std::int32_t FindPointIndex(const AutomationNode& node, std::int32_t m) {
  std::int32_t k = 0;
  while (k < node.pointCount && node.points[k].time < m) ++k;
  if (k + 1 < node.pointCount && node.points[k].time == m) ++k;
  return std::clamp(k, 1, AutomationNode::kMaxPoints - 1);
}

// Appends to the store until it holds count; the index of the first one made. Made before they
// reach a free list: the audio thread never waits for an allocation.
template <class T>
std::int32_t MakeOwned(YOwnedPointerArray<T>& store, std::int32_t count) {
  const std::int32_t first = store.GetCount();
  for (std::int32_t i = first; i < count; ++i) {
    auto made = std::make_unique<T>();
    store.Append(made.get());
    made.release();
  }
  return first;
}

}  // namespace

std::int32_t YAudioPluginBase::ScaleEventTime(std::int32_t time) const {
  const std::int64_t m = static_cast<std::int64_t>(time) * eventTimeFactor + eventTimeOffset;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(m, -kUndetermined, kUndetermined - 1));
}

void YAudioPluginBase::ReserveAutomationNodes(std::int32_t count) {
  const std::int32_t first = MakeAutomationNodes(count);
  const std::int32_t firstRun = MakeOwned(automationRunStore, std::min(count, kFirstAutomationRuns));
  YLocker processingLocker(processingLock.get());
  for (std::int32_t i = first; i < automationNodeStore.GetCount(); ++i) freeAutomationNodes.PushFront(automationNodeStore[i]);
  for (std::int32_t i = firstRun; i < automationRunStore.GetCount(); ++i) {
    spareAutomationRuns.Push(automationRunStore[i]);
  }
}

std::int32_t YAudioPluginBase::MakeAutomationNodes(std::int32_t count) { return MakeOwned(automationNodeStore, count); }

void YAudioPluginBase::GrowAutomationNodes() {
  const bool nodesShort = automationNodesShort.exchange(false, std::memory_order_relaxed);
  const bool runsShort = automationRunsShort.exchange(false, std::memory_order_relaxed);
  if (!nodesShort && !runsShort) return;
  const std::int32_t first = automationNodeStore.GetCount();
  if (nodesShort) MakeAutomationNodes(std::min(GetRowCount(), std::max(2 * first, kFirstAutomationNodes)));
  const std::int32_t firstRun = automationRunStore.GetCount();
  if (runsShort) {
    const std::int32_t wanted = std::max(2 * firstRun, kFirstAutomationRuns);
    MakeOwned(automationRunStore, std::min(automationNodeStore.GetCount(), wanted));
  }
  const std::int32_t count = automationNodeStore.GetCount();
  const std::int32_t runs = automationRunStore.GetCount();
  if (first == count && firstRun == runs) return;
  ExchangeAtBlockStart([&](bool) {
    for (std::int32_t i = first; i < count; ++i) freeAutomationNodes.PushFront(automationNodeStore[i]);
    for (std::int32_t i = firstRun; i < runs; ++i) spareAutomationRuns.Push(automationRunStore[i]);
    return true;
  });
}

void YAudioPluginBase::FreeAutomationNode(AutomationNode* node) {
  if (AutomationPointRun* run = node->ReleaseRun()) spareAutomationRuns.Push(run);
  freeAutomationNodes.PushFront(node);
}

void YAudioPluginBase::FreeAutomationNodes() {
  while (AutomationNode* node = automationNodes.PopFront()) FreeAutomationNode(node);
}

void YAudioPluginBase::ResetAutomationLists() {
  YLocker processingLocker(processingLock.get());
  FreeAutomationNodes();
  interpolationCounter = 0;
  undeterminedTimePending = 0;
}

void YAudioPluginBase::SetParameterEdited(std::int32_t time, std::int32_t row, double value) {
  // Inside a block the audio thread holds the block's locks and schedules at once; any other
  // caller's edit reaches the next block through the inbox.
  if (YAudioThreadScope::IsAudioThread() && (blockFlags & InsideBlock) != 0) {
    ScheduleEdit(time, row, value);
    return;
  }
  DeliverRowChange(YRowChange{row, time, value, YRowChange::Edit});
}

void YAudioPluginBase::ScheduleEdit(std::int32_t time, std::int32_t row, double value) {
  GuardedOnAudioThread("YAudioPluginBase::SetParameterEdited", [&] {
    YParameterBase* parameter = GetHostRowParameter(row);
    if (parameter == nullptr || !std::isfinite(value)) return;
    value = std::clamp(value, 0.0, 1.0);
    const double current = GetAutomatedValue(*parameter);
    const bool changes = std::fabs(current - value) >= kSmallestChange;
    if (time <= 0 || sampleAccurateEvents == 0 || asleep != 0) {
      // The newest value holds: a ramp still pending would carry the row to an older target.
      if (AutomationNode* node = automationNodes.Find(row)) {
        UnlinkAutomationNode(automationNodes, node, false);
      }
      if (changes) parameter->SetNowNormalized(value);
      return;
    }
    GuardedOnAudioThread("ScheduleAutomationEvent", [&] {
      const bool undetermined = time == kUndetermined;
      const std::int32_t m = undetermined ? kUndetermined : ScaleEventTime(time);
      if (undetermined) undeterminedTimePending = 1;
      if (AutomationNode* node = automationNodes.Find(row)) {
        // The host's newest value replaces every later target, so the ramp ends on it.
        std::int32_t k = undetermined ? 1 : FindPointIndex(*node, m);
        if (k >= node->GetCapacity()) {
          // A ramp that outgrew the node's own points goes on in a spare run; with none left, its
          // last point takes the change, as a full run's does.
          AutomationPointRun* run = spareAutomationRuns.Pop();
          if (spareAutomationRuns.GetCount() <= 2) automationRunsShort.store(true, std::memory_order_relaxed);
          if (run != nullptr) {
            node->TakeRun(run);
          } else {
            k = node->GetCapacity() - 1;
          }
        }
        node->points[k] = AutomationPoint{m, value};
        node->pointCount = static_cast<std::int8_t>(k + 1);
        return;
      }
      if (!changes) return;
      AutomationNode* node = freeAutomationNodes.PopFront();
      // The storage step makes more before they run out (the store's count is not read here: that
      // step appends to it).
      if (4 * freeAutomationNodes.GetCount() <= automationNodes.GetCount() + 1) {
        automationNodesShort.store(true, std::memory_order_relaxed);
      }
      if (node == nullptr) {
        // A row the table build did not reserve a node for: late rather than never.
        parameter->SetNowNormalized(value);
        return;
      }
      node->rowIndex = row;
      node->pointCount = 2;
      node->rampFlag = parameter->HasFlags(YParameterBase::ShortSubBlocks) ? 1 : 0;
      node->points[0] = AutomationPoint{0, current};
      node->points[1] = AutomationPoint{m, value};
      automationNodes.PushFront(node);
    });
  });
}

std::int32_t YAudioPluginBase::InterpolationPrepare(std::int32_t blockLength, std::int32_t& limit,
                                                    std::int32_t rampLimit) {
  return GuardedOnAudioThread("YAudioPluginBase::InterpolationPrepare", kUndetermined, [&] {
    std::int32_t result = std::min(limit, blockLength);
    if ((parameterFlags & ListsChanged) != 0 || automationNodes.IsEmpty()) {
      parameterFlags &= static_cast<std::uint8_t>(~ListsChanged);
      for (AutomationNode* node = automationNodes.GetHead(); node != nullptr; node = node->next) {
        if (YParameterBase* parameter = GetHostRowParameter(node->rowIndex)) {
          parameter->SetNowNormalized(node->points[node->pointCount - 1].value);
        }
      }
      FreeAutomationNodes();
      undeterminedTimePending = 0;
      return result;
    }
    if (undeterminedTimePending != 0) {
      undeterminedTimePending = 0;
      for (AutomationNode* node = automationNodes.GetHead(); node != nullptr; node = node->next) {
        if (node->points[1].time == kUndetermined) node->points[1].time = blockLength;
      }
    }
    bool ramped = false;
    for (AutomationNode* node = automationNodes.GetHead(); node != nullptr; node = node->next) {
      result = std::min(result, node->GetNextPointTime());
      ramped = ramped || node->rampFlag != 0;
    }
    if (ramped) {
      limit = rampLimit;
      result = std::min(result, rampLimit);
    }
    for (AutomationNode* node = automationNodes.GetHead(); node != nullptr; node = node->next) {
      if (YParameterBase* parameter = GetHostRowParameter(node->rowIndex)) {
        parameter->SetNowNormalized(node->GetCurrentValue());
      }
    }
    return result;
  });
}

std::int32_t YAudioPluginBase::InterpolationProcess(std::int32_t samples, std::int32_t limit) {
  return GuardedOnAudioThread("YAudioPluginBase::InterpolationProcess", limit, [&] {
    std::int32_t result = limit;
    AutomationNode* next = nullptr;
    for (AutomationNode* node = automationNodes.GetHead(); node != nullptr; node = next) {
      next = node->next;
      node->Advance(samples);
      YParameterBase* parameter = GetHostRowParameter(node->rowIndex);
      if (parameter == nullptr) {
        UnlinkAutomationNode(automationNodes, node, false);
        continue;
      }
      parameter->SetNowNormalized(node->GetCurrentValue());
      bool reached = false;
      while (node->points[1].time <= 0) {
        if (node->pointCount < 3) {
          parameter->SetNowNormalized(node->points[1].value);
          UnlinkAutomationNode(automationNodes, node, false);
          reached = true;
          break;
        }
        node->DropFirstPoint();
      }
      if (!reached) result = std::min(result, node->GetNextPointTime());
    }
    return result;
  });
}

void YAudioPluginBase::InterpolationFinish() {
  GuardedOnAudioThread("YAudioPluginBase::InterpolationFinish", [&] {
    AutomationNode* next = nullptr;
    for (AutomationNode* node = automationNodes.GetHead(); node != nullptr; node = next) {
      next = node->next;
      YParameterBase* parameter = GetHostRowParameter(node->rowIndex);
      if (parameter != nullptr) parameter->SetNowNormalized(node->GetCurrentValue());
      if (parameter == nullptr || (node->pointCount <= 2 && node->points[1].time <= 0)) {
        UnlinkAutomationNode(automationNodes, node, false);
      }
    }
  });
}

std::int32_t YAudioPluginBase::GetNextAutomationTime() const {
  std::int32_t result = kUndetermined;
  for (AutomationNode* node = automationNodes.GetHead(); node != nullptr; node = node->next) {
    result = std::min(result, node->GetNextPointTime());
  }
  return result;
}
