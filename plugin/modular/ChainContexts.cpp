/*
 * Builds a chain's processing context inside storage the caller provides: the context object, a
 * table of parts, a table of offsets, then one context per step. GetContextSize both measures and
 * builds, and GetStepContext finds a step again through its offset. A build that cannot finish
 * leaves the generation one behind, and the counts of what was constructed let the destructor undo
 * exactly that much.
 */
#include <algorithm>
#include <new>

#include "foundation/threads/YAdoptedLock.h"
#include "foundation/threads/YLocker.h"
#include "plugin/modular/YChainContext.h"
#include "plugin/modular/YModularProcessor.h"

namespace {

constexpr std::int32_t kMinimumLaneLength = 1024;

// A report that is zero, negative or smaller than a plain YPerInstanceContext still reserves room
// for a plain one.
std::size_t StepContextSize(std::int32_t reported) {
  return YChainContext::RoundUp(std::max<std::size_t>(reported > 0 ? static_cast<std::size_t>(reported) : 0,
                                                      sizeof(YPerInstanceContext)));
}

}  // namespace

// For 3 steps this is the rounded object, 3 parts and 12 bytes of offsets, rounded again. For 0
// steps only the object remains, the least storage a context can be placed in.
std::size_t YChainContext::HeaderSize(std::int32_t steps) {
  const std::size_t parts = RoundUp(sizeof(YChainContext)) + static_cast<std::size_t>(steps) * sizeof(Part);
  return RoundUp(parts + static_cast<std::size_t>(steps) * sizeof(std::int32_t));
}

// Destroys the objects but leaves the storage to its provider. Step contexts go before the parts
// that point at them.
YChainContext::~YChainContext() {
  ownPool.reset();
  for (std::int32_t i = 0; i < builtCount; ++i) GetStepContext(i)->~YPerInstanceContext();
  for (std::int32_t i = 0; i < partCount; ++i) parts[i].~Part();
}

void YChainContext::Forward(std::int32_t argument) {
  for (std::int32_t i = 0; i < builtCount; ++i) GetStepContext(i)->Forward(argument);
}

YPerInstanceContext* YChainContext::GetStepContext(std::int32_t step) const {
  if (step < 0 || step >= builtCount) return nullptr;
  // Offsets count from the start of the offset table, not from the start of the storage.
  return std::launder(reinterpret_cast<YPerInstanceContext*>(reinterpret_cast<char*>(offsets) + offsets[step]));
}

// With null storage it only measures. Otherwise it returns the same size after building, so a
// caller can compare it with the capacity it gave.
std::int32_t YAudioPluginModular::GetContextSize(void* storage, std::int32_t capacity) {
  // The steps are only read while no load or rebuild changes them; a busy settings lock leaves
  // a context of no steps, stale from the start.
  YLockable* ownSettings = settingsLock.get();
  const bool steady = ownSettings == nullptr || ownSettings->Lock(false, false);
  const YAdoptedLock heldSettings(steady ? ownSettings : nullptr, false);
  const std::int32_t count = steady ? GetStepCount() : 0;
  std::size_t size = YChainContext::HeaderSize(count);
  for (std::int32_t i = 0; i < count; ++i) {
    YAudioPlugin* plugin = steps[i]->processor != nullptr ? steps[i]->processor->GetPlugin() : nullptr;
    size += StepContextSize(plugin != nullptr ? plugin->GetProcessingContextSize(nullptr, 0) : 0);
  }
  const auto answer = static_cast<std::int32_t>(std::min<std::size_t>(size, 0x7FFFFFFF));
  if (storage == nullptr) return answer;
  // The sign is tested first because a negative capacity cast to size_t would pass as a huge one.
  const bool fits = capacity >= 0 && static_cast<std::size_t>(capacity) >= size;
  if (capacity < 0 || static_cast<std::size_t>(capacity) < YChainContext::HeaderSize(0)) return answer;

  auto* context = new (storage) YChainContext();
  context->plugin = this;
  context->generation = generation.load(std::memory_order_acquire);
  if (!steady || !fits) {
    // Too small for this routing, or the routing was changing: refused by every operation.
    context->generation -= 1;
    return answer;
  }
  auto* bytes = static_cast<char*>(storage);
  context->stepCount = count;
  context->parts = reinterpret_cast<YProcessingContext::Part*>(bytes + YChainContext::RoundUp(sizeof(YChainContext)));
  for (std::int32_t i = 0; i < count; ++i) new (&context->parts[i]) YProcessingContext::Part();
  context->partCount = count;
  context->offsets = reinterpret_cast<std::int32_t*>(context->parts + count);
  std::int32_t channels = 0;
  std::int32_t stride = 0;
  GetChainShape(channels, stride);
  context->ownPool = std::make_unique<YChainContext::LanePool>();
  // The context gets lanes of its own, with at least 2 channels and a length of at least 1024: a
  // maximum block of 512 gives 1024, one of 4096 stays 4096.
  ResizeLaneBuffers(*context->ownPool, kLaneCount, std::max(processChannelCount, 2),
                    static_cast<std::int32_t>(lanePool.size()) / kLaneCount,
                    std::max(maximumBlockLength, kMinimumLaneLength));

  // If the header takes 256 bytes and the offset table starts at byte 200, the first offset is 56.
  std::size_t offset = YChainContext::HeaderSize(count) - (reinterpret_cast<char*>(context->offsets) - bytes);
  for (std::int32_t i = 0; i < count; ++i) {
    YAudioPlugin* plugin = steps[i]->processor != nullptr ? steps[i]->processor->GetPlugin() : nullptr;
    if (plugin == nullptr) {
      context->generation -= 1;
      return answer;
    }
    YLockable* moduleSettings = plugin->GetSettingsLock();
    if (moduleSettings != nullptr && !moduleSettings->Lock(false, false)) {
      context->generation -= 1;
      return answer;
    }
    const YAdoptedLock heldModuleSettings(moduleSettings, false);
    const YLocker processing(plugin->GetProcessingLock());
    char* at = reinterpret_cast<char*>(context->offsets) + offset;
    const std::size_t room = static_cast<std::size_t>(bytes + size - at);
    // Asked again under the module's locks, as the first sum was taken without them. Growth uses
    // up the room of later steps: with 128 bytes planned for each of two steps, a first that now
    // needs 192 fits, and the second finds 64 left and stops.
    const std::int32_t reported = plugin->GetProcessingContextSize(nullptr, 0);
    if (StepContextSize(reported) > room) {
      // The module grew since the size was asked for.
      context->generation -= 1;
      return answer;
    }
    YPerInstanceContext* made = nullptr;
    // A module that reports at least the base size constructs its own context in place; for a
    // smaller report a plain one is made here.
    if (reported >= static_cast<std::int32_t>(sizeof(YPerInstanceContext))) {
      plugin->GetProcessingContextSize(at, reported);
      made = std::launder(reinterpret_cast<YPerInstanceContext*>(at));
    } else {
      made = new (at) YPerInstanceContext();
    }
    made->plugin = plugin;
    context->offsets[i] = static_cast<std::int32_t>(offset);
    context->parts[i].data = made;
    // Raised last, so GetStepContext and the destructor only reach steps whose context and offset
    // are set.
    context->builtCount = i + 1;
    offset += StepContextSize(reported);
  }
  return answer;
}

// Goes to the modules themselves, whereas YChainContext::Forward goes to the step contexts.
void YAudioPluginModular::ForwardContextOperation(std::int32_t argument) {
  for (const std::unique_ptr<ChainStep>& step : steps) {
    if (step->processor != nullptr && step->processor->GetPlugin() != nullptr) {
      step->processor->GetPlugin()->ForwardContextOperation(argument);
    }
  }
}

// Walks the processors rather than the steps, so it does not depend on the current routing.
void YAudioPluginModular::DrainContainedRowChanges() {
  for (YAudioPluginWithFX::Processor* entry : processors) {
    if (YAudioPlugin* module = entry->GetPlugin()) module->DrainRowChangesIfFree();
  }
}
