/*
 * Looks up module kinds by name and carries a caller's processing context to the contained
 * plug-ins. AttachProcessingContext marks each part active or inactive, and
 * ProcessContextOperation later reads those marks to choose the plug-ins it calls. Both check the
 * context's generation first and reach a plug-in through WithProcessorLocks, which gives up when
 * the settings lock is busy. Name lookups search the registered descriptors, then may follow the
 * aliases.
 */
#include "plugin/container/YAudioPluginModuleHost.h"

#include "foundation/threads/YLocker.h"
#include "plugin/container/YAudioPluginWithFXProcessor.h"

namespace {

bool IsCurrent(const YAudioPluginModuleHost& host, const YProcessingContext* context) {
  return context != nullptr && context->generation == host.generation.load(std::memory_order_acquire);
}

}  // namespace

YAudioPluginModuleHost::~YAudioPluginModuleHost() {
  replacements.Clear(false, true);
  aliases.Clear(false, true);
  modules.Clear();
}

// False also means that the processor or its plug-in is missing; step has not run in either case.
// The processing lock is taken only once the settings lock is held, and leaving the scope frees
// them in reverse order.
template <typename Step>
bool YAudioPluginModuleHost::WithProcessorLocks(std::int32_t index, Step step) {
  Processor* entry = GetProcessor(index);
  YAudioPlugin* processor = entry != nullptr ? entry->GetPlugin() : nullptr;
  if (processor == nullptr) return false;
  const YTryLocker settings(processor->GetSettingsLock(), true);
  if (!settings.IsHeld()) return false;
  const YLocker processing(processor->GetProcessingLock());
  step(*processor);
  return true;
}

bool YAudioPluginModuleHost::AttachProcessingContext(void* context, void*) {
  auto* processing = static_cast<YProcessingContext*>(context);
  if (!IsCurrent(*this, processing)) return false;
  for (std::int32_t i = 0; i < GetProcessorCount(); ++i) {
    // Tested per processor, so a host without processors succeeds even with no parts. A failure
    // here or below leaves the parts already visited as they were marked.
    if (i >= processing->partCount || processing->parts == nullptr) return false;
    YProcessingContext::Part& part = processing->parts[i];
    const bool visited = WithProcessorLocks(i, [&](YAudioPlugin& processor) {
      // A refused note skips the attach, and the part is stored as inactive.
      const bool active = AcceptsNote(i, *processing) && processor.AttachProcessingContext(processing, part.data);
      part.active.store(active ? 1 : 0, std::memory_order_release);
    });
    if (!visited) return false;
  }
  return true;
}

void YAudioPluginModuleHost::ProcessContextOperation(std::int32_t operation, std::uint32_t value, void* context) {
  auto* processing = static_cast<YProcessingContext*>(context);
  if (!IsCurrent(*this, processing) || processing->parts == nullptr) return;
  for (std::int32_t i = 0; i < GetProcessorCount() && i < processing->partCount; ++i) {
    YProcessingContext::Part& part = processing->parts[i];
    WithProcessorLocks(i, [&](YAudioPlugin& processor) {
      if (part.active.load(std::memory_order_acquire) != 0) processor.ProcessContextOperation(operation, value, part.data);
    });
  }
}

std::uint8_t YAudioPluginModuleHost::PrepareProcessingContext(void* context) {
  // Only these flags are returned; the results of the contained plug-ins' preparation are not
  // used.
  const std::uint8_t flags = YAudioPlugin::PrepareProcessingContext(context);
  UpdateSubBlockSizes();
  for (std::int32_t i = 0; i < GetProcessorCount(); ++i) {
    Processor* entry = GetProcessor(i);
    if (entry != nullptr && entry->GetPlugin() != nullptr) entry->GetPlugin()->PrepareProcessingContext(context);
  }
  return flags;
}

void YAudioPluginModuleHost::RegisterModule(std::unique_ptr<YModuleDescriptor> descriptor) {
  // Released only after the append, so the descriptor still has an owner if Append raises.
  modules.Append(descriptor.get());
  descriptor.release();
}

const YModuleDescriptor* YAudioPluginModuleHost::FindModule(const YString& name) const {
  // Two separate passes let a full name registered late win over a short name or identifier
  // registered early.
  for (const YModuleDescriptor* descriptor : modules) {
    if (descriptor->fullName.CompareNoCase(name) == 0) return descriptor;
  }
  for (const YModuleDescriptor* descriptor : modules) {
    if (descriptor->shortName.CompareNoCase(name) == 0 || descriptor->identifier.CompareNoCase(name) == 0) {
      return descriptor;
    }
  }
  return nullptr;
}

const YModuleDescriptor* YAudioPluginModuleHost::FindModuleOrAlias(const YString& name) const {
  if (const YModuleDescriptor* found = FindModule(name)) return found;
  YString current = name;
  // An alias chain that loops, or is longer than the kinds it could name, ends here.
  for (std::int32_t step = 0; step < modules.GetCount(); ++step) {
    const YString* alias = aliases.Find(current);
    if (alias == nullptr || alias->CompareNoCase(name) == 0) return nullptr;
    if (const YModuleDescriptor* found = FindModule(*alias)) return found;
    current = *alias;
  }
  return nullptr;
}

void YAudioPluginModuleHost::AppendLoadMessage(const YString& message, const YString& title) {
  YPluginContextRecord& record = *sharedContext[1];
  if (record.loadMessages.IsEmpty()) {
    record.loadMessageTitle = title;
  } else {
    record.loadMessages.Append(YString("\n\n"));
  }
  record.loadMessages.Append(message);
}
