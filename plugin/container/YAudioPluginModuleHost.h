#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "foundation/containers/YHashTable.h"
#include "foundation/containers/YOwnedPointerArray.h"
#include "plugin/container/YAudioPluginWithFX.h"
#include "plugin/container/YModuleDescriptor.h"
#include "plugin/container/YProcessingContext.h"

// The effect level that knows which module kinds exist: the module descriptors, the tables that
// translate old module names (aliases) and name the kinds that replace vanished ones, the messages
// of a load, and the forwarding of callers' processing contexts to its processors.
//
// Contexts: every operation takes each processor's settings lock without waiting, then its
// processing lock, never both of two processors at once; a context made for another chain
// generation is ignored.
class YAudioPluginModuleHost : public YAudioPluginWithFX {
 public:
  using YAudioPluginWithFX::YAudioPluginWithFX;
  ~YAudioPluginModuleHost() override;

  // The processors the contexts reach: here the entries; the chain replaces them.
  virtual std::int32_t GetProcessorCount() const { return GetEntryCount(); }
  virtual Processor* GetProcessor(std::int32_t index) const { return GetEntry(index); }
  // Whether processor index takes the context's note; every one does here.
  virtual bool AcceptsNote(std::int32_t, const YProcessingContext&) const { return true; }

  // context is a YProcessingContext. True when every processor was visited (also without any);
  // false at once for a stale context, a context without a part for a processor, or a processor
  // whose settings lock is busy. A processor is active when it takes the note and attaches its
  // part.
  bool AttachProcessingContext(void* context, void* block) override;
  // The further operations to the active processors, skipping busy ones.
  void ProcessContextOperation(std::int32_t operation, std::uint32_t value, void* context) override;
  // A pending set-up applied, the sub-block sizes, then each processor's own preparation.
  std::uint8_t PrepareProcessingContext(void* context) override;

  void RegisterModule(std::unique_ptr<YModuleDescriptor> descriptor);
  std::int32_t GetModuleCount() const { return modules.GetCount(); }
  const YModuleDescriptor* GetModule(std::int32_t index) const {
    return index >= 0 && index < modules.GetCount() ? modules[index] : nullptr;
  }
  // The first descriptor whose full name is the name, else the first whose short name or
  // identifier is; case and accents ignored. Null when none.
  const YModuleDescriptor* FindModule(const YString& name) const;
  // FindModule, then the aliases: each alias of the name in turn, at most one step per registered
  // descriptor, and never back to the name itself.
  const YModuleDescriptor* FindModuleOrAlias(const YString& name) const;
  // Appends a message to the load messages of the context record in effect; the first message of
  // a load sets the title, later ones follow an empty line.
  void AppendLoadMessage(const YString& message, const YString& title);

  YOwnedPointerArray<YModuleDescriptor> modules;
  // Old module names to current ones, and names of vanished kinds to the kinds that replace them.
  YHashTable<YString, YString> aliases;
  YHashTable<YString, YString> replacements;
  // Raised by the chain whenever it rebuilds its routing; a context records the one it was made
  // for.
  std::atomic<std::uint32_t> generation{0};

 private:
  // Runs step on processor index under its settings lock (tried) and processing lock; false when
  // the settings lock was busy.
  template <typename Step>
  bool WithProcessorLocks(std::int32_t index, Step step);
};
