#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "foundation/containers/YAlignedArray.h"
#include "foundation/containers/YArray.h"
#include "foundation/containers/YOwnedPointerArray.h"
#include "foundation/events/YEvent.h"
#include "foundation/events/YTrackedObject.h"
#include "foundation/text/YString.h"
#include "foundation/text/YStringList.h"
#include "foundation/text/YStringSet.h"
#include "foundation/threads/YCriticalSection.h"
#include "plugin/base/YAudioPluginCore.h"
#include "plugin/base/YTransportRecord.h"
#include "plugin/midi/YMIDIProcessorBase.h"
#include "plugin/parameters/YParameterOwner.h"

class YAudioPluginInterface;
class YParameter;

// Everything a plug-in needs between the host adapter and its own processing: the host parameter
// table, the three plug-in locks, the per-block state, the MIDI queue, the undo bookkeeping and
// the change events through which other threads ask it to clear or rebuild its host parameters.
//
// Locks: every path that waits for more than one takes parameterTableLock, then settingsLock, then
// processingLock. The audio thread only tries settingsLock and parameterTableLock.
class YAudioPluginBase : public YAudioPluginCore, public YMIDIProcessorBase, public YParameterOwner {
 public:
  // One host parameter row. Rows are owned by the table and never move once built, because the
  // events of their parameters hold them as the target of their handlers.
  class Parameter : public YTrackedObject {
   public:
    YParameter* parameter = nullptr;
    YAudioPluginBase* owner = nullptr;
    // Kept in the owner's parameterNames.
    const char* name = "";
    double sentValue = 0.0;
    std::int32_t index = -1;
    bool prefixed = false;
  };

  enum BlockFlagBits : std::uint8_t { FirstSubBlockPending = 1 << 1 };
  enum ParameterFlagBits : std::uint8_t {
    KeepsHostTable = 1 << 0,
    ParameterFlagOne = 1 << 1,
    ListsChanged = 1 << 2,
    RebuildsDeferred = 1 << 3,
  };

  struct EventRecord : YEventRecord {
    YAudioPluginBase* plugin = nullptr;
    // The latency-change event: arm the deferred re-check (true) or drop it.
    bool flag = false;
  };
  struct ControllerRecord : YEventRecord {
    // The low byte is the value, the rest the channel.
    std::uint32_t word = 0;
  };
  using Event = YEventOf<EventRecord>;

  struct MIDIQueueEntry {
    std::int32_t time = 0;
    std::uint8_t message[4] = {0, 0, 0, 0};
  };
  static constexpr std::int32_t kInitialMIDIQueueCapacity = 16;

  explicit YAudioPluginBase(const YPluginCreationInfo& info);
  ~YAudioPluginBase() override;

  // Writes the name into the name texts six, four, three, two and one, and the identifier into
  // text seven; text five is left as it is.
  void SetPluginName(const YString& name, const YString& identifier);

  virtual void InitializePlugin();
  virtual void ShutdownPlugin();
  virtual void OnSetupApplied() {}
  virtual void OnSettingsLoaded() = 0;
  virtual void ApplyPendingEditorSize() = 0;
  virtual void RefreshEditor() {}
  virtual void RelayoutEditor() {}
  virtual std::int32_t GetOutputBusCount() const { return outputBusCount; }
  virtual YString GetInputBusName(std::int32_t bus) const;
  virtual YString GetOutputBusName(std::int32_t bus) const;
  virtual void RefreshAfterChange() {}
  virtual void OnRefresh() {}
  virtual void UpdateSetup() { parameterFlags |= ListsChanged; }
  virtual void OnController(std::uint8_t, std::int32_t) {}
  virtual void ProcessSignal() {}
  virtual void ProcessUpdate() {}
  virtual std::int32_t GetLatency() { return 0; }
  virtual std::int32_t GetTailLength() { return -1; }
  virtual void ResetPlayState() {}
  virtual bool RebuildParameterTable() { return false; }
  virtual void ExposeOnlyMultiParameters() {}
  virtual void UpdateParameterOrder() { UpdateParameterOrder(true); }
  virtual void ResolveControllerTargets() {}
  virtual std::int32_t GetHostParameterCount() const { return hostVisibleCount; }
  // May rewrite a parameter name of old settings; false leaves it unchanged.
  virtual bool TranslateParameterName(YString&) { return false; }
  virtual bool IsFeatureParameter(const YParameter*) const { return false; }
  virtual void OnParameterFromMIDI(std::int32_t, double) {}
  virtual bool ShowParameterMenu(std::int32_t, void*) { return false; }

  // Builds the host table from the parameter list in its order (with notify, the change event is
  // posted for the host); under parameterTableLock and processingLock.
  void UpdateParameterOrder(bool notify);
  // Removes every host row, its name and its lookup entries.
  void ClearParameters();
  // The row factory: appends a row for the parameter, named prefix + " - " + its host name.
  Parameter* AddParameterRow(YParameter* parameter, const YString& prefix);
  // A row for the parameter of a contained module's row, under a prefix; the parameter keeps its
  // own owner.
  Parameter* AddPrefixedRow(const Parameter& source, const YString& prefix);
  // Rows 0 .. hostVisibleCount - 1 by their names, as 32 upper-case hex digits of their MD5; empty
  // for a contained module or without an interface.
  YString ComputeParameterFingerprint() const;
  // Tells the interface when the fingerprint changed (or always with force) and keeps the new one.
  void UpdateParameterFingerprint(bool force);
  std::int32_t GetRowCount() const { return rows.GetCount(); }
  Parameter* GetRow(std::int32_t index) const { return rows[index]; }

  // YParameterOwner
  void AppendParameter(YParameterBase* parameter) override;
  void MarkSettingsChanged() override;
  std::int32_t GetHostRowCount() const override { return rows.GetCount(); }
  YParameterBase* GetHostRowParameter(std::int32_t row) const override;
  // A row whose parameter has the name, else one found through TranslateParameterName.
  std::int32_t TranslateLegacyParameterName(const YString& name, YString* currentName) override;
  // The base has no multiparameters.
  std::int32_t GetMultiParameterCount() const override { return 0; }
  double GetMultiParameterValue(std::int32_t) const override { return 0.0; }
  YDependantList* GetMultiParameterDependants(std::int32_t) override { return nullptr; }
  void ClearParameterReplacementLog() override { parameterReplacementLog = YString(); }
  // Shows the log when it holds lines.
  void ShowParameterReplacementLog() override;

  // Raised around every value that travels between host and plug-in; a negative result is reset.
  void RaiseHostSendDepth() { hostSendDepth.fetch_add(1, std::memory_order_acq_rel); }
  void LowerHostSendDepth();

  std::int32_t GetUndoSuppression() const { return undoSuppression.load(std::memory_order_acquire); }
  void SetUndoSuppression(std::int32_t value) { undoSuppression.store(value, std::memory_order_release); }

  YTransportRecord transportRecord;
  YAudioPluginInterface* interface = nullptr;
  double meterDecay = 0.0;
  double meterFallPerSample = 0.0;
  std::uint8_t blockFlags = FirstSubBlockPending;
  std::int32_t channelStride = 2;
  std::int32_t inputBusCount = 1;
  std::int32_t thirdCount = 1;
  std::int32_t outputBusCount = 1;
  std::int32_t fourthCount = 1;
  std::int32_t fifthValue = -1;
  std::uint8_t midiThru = 0;
  // Events 1 to 10.
  Event parameterSetEvent;
  Event parameterChangeEvent;
  Event blockSizeEvent;
  Event latencyChangeEvent;
  Event refreshEvent;
  Event refreshHookEvent;
  Event setupUpdateEvent;
  Event eventEight;
  YEventOf<ControllerRecord> controllerEvent;
  Event eventTen;
  std::int32_t processChannelCount = 1;
  double sampleRate = 0.0;
  std::int32_t furtherBlock[6] = {0, 0, 0, 0, 0, 0};
  std::optional<YStringSet> parameterNames{std::in_place};
  YCriticalSection parameterTableLock;
  YArray<YTrackedObject*, 0> rowProviders[2];
  std::int32_t hostVisibleCount = 0;
  std::atomic<std::int32_t> hostSendDepth{0};
  std::int32_t liveEditDelay = 0;
  YArray<YStringList*, 0> rowWords;
  YString parameterFingerprint;
  // One line per old parameter name that a load replaced.
  YString parameterReplacementLog;
  std::uint8_t parameterFlags = KeepsHostTable | ParameterFlagOne;
  std::uint8_t asleep = 0;
  std::uint8_t sampleAccurateEvents = 1;
  std::int32_t eventTimeFactor = 1;
  std::int32_t eventTimeOffset = 0;
  YAlignedArray<MIDIQueueEntry, 0> midiQueue;
  std::int32_t midiPendingCount = 0;
  std::int32_t midiFurtherCount = 0;
  std::int64_t lastBlockTime = 0;
  std::int32_t interpolationCounter = 0;
  std::uint8_t undeterminedTimePending = 0;
  // 1 during construction.
  std::uint8_t undoConstructing = 1;

 private:
  void OnParameterSetChanged(EventRecord& record);
  void OnParameterChanged(EventRecord& record);
  void OnRefreshEvent(EventRecord&) { RefreshAfterChange(); }
  void OnRefreshHookEvent(EventRecord&) { OnRefresh(); }
  void OnSetupUpdateEvent(EventRecord&) { UpdateSetup(); }
  void OnControllerEvent(ControllerRecord& record) {
    OnController(static_cast<std::uint8_t>(record.word & 0xFF), static_cast<std::int32_t>(record.word >> 8));
  }

  YOwnedPointerArray<Parameter> rows;
  // The undo history's suppression counter: 1 from the end of construction; a top-level plug-in
  // sets it to 0 when it is initialised.
  std::atomic<std::int32_t> undoSuppression{0};
};
