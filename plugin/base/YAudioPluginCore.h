#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "foundation/containers/YArray.h"
#include "foundation/events/YEvent.h"
#include "foundation/events/YTrackedObject.h"
#include "foundation/memory/YOwnedObjectSlot.h"
#include "foundation/text/YString.h"
#include "foundation/threads/YCriticalSection.h"
#include "foundation/threads/YLockable.h"
#include "plugin/base/YPluginContextRecord.h"
#include "plugin/base/YPluginCreationInfo.h"
#include "values/editing/YMenuItemInterface.h"

class YParameterBase;
class YPluginModule;
struct YStoreContext;

// The first plug-in level: names, the processing options record, the processing, settings and
// editor locks, and the list of every parameter of the plug-in in registration order.
class YAudioPluginCore : public YTrackedObject, public YMenuItemInterface {
 public:
  enum KindFlagBits : std::uint8_t {
    // A modular container.
    Container = 1 << 6,
    // Runs as a module inside another plug-in: no host ordering, no name fingerprint.
    Child = 1 << 7,
  };
  enum SetupFlagBits : std::uint8_t {
    // The plug-in was given its own reader-writer locks.
    OwnLocks = 1 << 0,
    // A contained plug-in with it takes its container's shared context and modulation defaults.
    SharedState = 1 << 1,
    // Settings changed since the last set-up was applied.
    SetupPending = 1 << 2,
  };
  // The seven name texts. SetPluginName writes every one but Unset and Identifier.
  enum NameText : std::int32_t {
    // What GetName returns.
    Display = 0,
    // The data folder's name and the name in module paths.
    Folder = 1,
    // The family a module belongs to ("Pellary" for a module that names itself otherwise).
    Family = 2,
    // A copy of the name that nothing reads.
    SpareCopy = 3,
    // Never written by the base.
    Unset = 4,
    // The product level's own display name.
    ProductDisplay = 5,
    Identifier = 6,
    kNameTextCount = 7
  };

  // An optional callable object; a holder of kind 2 that owns its object deletes it.
  struct CallbackHolder {
    std::int32_t index = -1;
    YOwnedObjectSlot slot;
  };
  static constexpr std::int32_t kCallbackHolderCount = 8;

  struct ChangeRecord : YEventRecord {};

  explicit YAudioPluginCore(const YPluginCreationInfo& info);
  ~YAudioPluginCore() override;

  // StoreParameters on a copy of the context.
  virtual void Store(const YStoreContext& context);
  // The short-key marker (StoreShortKeyMarker, which sets the key form of a load on the context),
  // then every listed parameter with its Stored flag, in list order, in the plain form.
  void StoreParameters(YStoreContext& context);
  // The marker, then the section of the list that begins at first: first itself, then each
  // following parameter up to the next section switch that carries SectionStart and does not
  // continue the section. With first's SectionForm flag each parameter with that flag is stored in
  // the generic form. False, after the marker, when first is not in the list.
  virtual bool StoreParameterSection(YParameterBase* first, YStoreContext& context);
  // Forgets the list and its storage; the parameters stay as they are.
  virtual void ClearParameterList();
  virtual void StoreContent(const YStoreContext& context) { Store(context); }
  virtual void StoreLocked(const YStoreContext& context) { Store(context); }
  virtual YString GetDescription() const { return YString(); }
  virtual YString GetName() const { return nameTexts[Display]; }

  // Sets or clears one set-up flag; the other bits stay as they are.
  void SetSetupFlag(SetupFlagBits bit, bool on) {
    if (on) {
      setupFlags.fetch_or(bit);
    } else {
      setupFlags.fetch_and(static_cast<std::uint8_t>(~bit));
    }
  }
  // Gives the plug-in other locks; only while nothing holds or waits for the old ones.
  void SetProcessingLock(std::unique_ptr<YLockable> lock) { processingLock = std::move(lock); }
  void SetSettingsLock(std::unique_ptr<YLockable> lock) { settingsLock = std::move(lock); }
  // Clears SetupPending; true when it was set.
  bool TakeSetupPending() {
    return (setupFlags.fetch_and(static_cast<std::uint8_t>(~SetupPending)) & SetupPending) != 0;
  }

  // The plug-in's state as the rest of the program reads and changes it.
  YArray<YParameterBase*, 0>& GetParameterList() { return parameterList; }
  const YArray<YParameterBase*, 0>& GetParameterList() const { return parameterList; }
  std::uint8_t GetKindFlags() const { return kindFlags; }
  void SetKindFlags(std::uint8_t value) { kindFlags = value; }
  std::uint8_t GetSetupFlags() const { return setupFlags.load(); }
  void SetSetupFlags(std::uint8_t value) { setupFlags.store(value); }
  YPluginContextRecord& GetContextRecord() { return contextRecord; }
  const YPluginContextRecord& GetContextRecord() const { return contextRecord; }
  YPluginContextRecord** GetSharedContexts() { return sharedContext; }
  YPluginContextRecord* const* GetSharedContexts() const { return sharedContext; }
  YPluginModule* GetModule() const { return module; }
  YString& GetPluginName() { return pluginName; }
  const YString& GetPluginName() const { return pluginName; }
  YEventOf<ChangeRecord>& GetChangeEvent() { return changeEvent; }
  const YEventOf<ChangeRecord>& GetChangeEvent() const { return changeEvent; }
  YString* GetNameTexts() { return nameTexts; }
  YString const* GetNameTexts() const { return nameTexts; }

 protected:
  // Registered with the plug-in's parameters list.
  YArray<YParameterBase*, 0> parameterList;
  std::uint8_t kindFlags = 16;
  // The audio thread takes SetupPending while a save or a host set marks it: every access is atomic.
  std::atomic<std::uint8_t> setupFlags{SharedState};
  YPluginContextRecord contextRecord;
  std::unique_ptr<YLockable> processingLock;
  // The editor lock: held while the editor is shown, emptied or deleted.
  YCriticalSection coreLock;
  std::unique_ptr<YLockable> settingsLock;
  // The record in effect; a contained module points both at its container's record. The editor-open
  // flag is written through the second and read through the first.
  YPluginContextRecord* sharedContext[2] = {&contextRecord, &contextRecord};
  YPluginModule* module = nullptr;
  YString moduleName;
  YString pluginName;
  CallbackHolder callbackHolders[kCallbackHolderCount];
  YEventOf<ChangeRecord> changeEvent;
  YString nameTexts[kNameTextCount];
};
