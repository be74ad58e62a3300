#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "host/common/YEventRing.h"
#include "host/common/YHostKnownValues.h"
#include "host/vst3/YVST3BusList.h"
#include "host/vst3/YVST3ParameterList.h"
#include "host/vst3/YVST3PendingValues.h"
#include "platform/vst3/VST3Component.h"
#include "platform/vst3/VST3Controller.h"
#include "platform/vst3/VST3Processor.h"
#include "plugin/base/YAudioPluginInterface.h"

class YAudioPlugin;
class YParameterBase;

// Connects one framework plug-in to a VST 3 host as one object that is component, audio processor
// and edit controller at once: the host reaches it through the interfaces below, the plug-in
// reaches the host through the YAudioPluginInterface operations. Made by
// YVST3DispatchCreateInstance with the plug-in already created; owns the plug-in from then on and
// deletes itself, with the plug-in, on its last release.
//
// Threads: the host's UI thread for everything but process (and, in some hosts, setProcessing),
// which runs on the audio thread. Host changes reach the plug-in only through process; the values
// the host set on the controller in between are answered from the pending records. MIDI output
// waits in a ring until a block hands it to the host.
class YAudioPluginVST3Adapter : public vst3::IComponent,
                                public vst3::IAudioProcessor,
                                public vst3::IEditController,
                                public vst3::IEditController2,
                                public vst3::IMidiMapping,
                                public vst3::IUnitInfo,
                                public vst3::IInfoListener,
                                public YAudioPluginInterface {
 public:
  // Parameter ids beside the host rows.
  static constexpr vst3::ParamID kProgramChangeID = 32766;
  static constexpr vst3::ParamID kBypassID = 32767;
  static constexpr vst3::ParamID kMIDIControllerBaseID = 10000;
  // The MIDI controller rows: 130 controller numbers per channel, channel by channel, from
  // kMIDIControllerBaseID.
  static constexpr std::uint32_t kControllersPerChannel = 130;
  static constexpr vst3::ParamID MIDIControllerID(std::int32_t channel, std::int32_t controller) {
    return kMIDIControllerBaseID + static_cast<vst3::ParamID>(kControllersPerChannel * channel + controller);
  }
  // The program list of the root unit.
  static constexpr std::int32_t kProgramListID = 32766;
  static constexpr std::int32_t kProgramCount = 128;
  // Largest block passed on as the plug-in's block maximum.
  static constexpr std::int32_t kMaximumBlockSize = 8192;
  // Multiplies every editor size exchanged with the host.
  static constexpr double kViewScale = 1.0;

  class YEditor;

  // An event waiting for the host, with the bytes a data event points at.
  struct QueuedEvent {
    vst3::Event event;
    std::uint8_t bytes[4];
  };

  // Takes the plug-in out of owned when it binds it; a construction that fails before that leaves
  // it there, for the caller to delete.
  explicit YAudioPluginVST3Adapter(std::unique_ptr<YAudioPlugin>& owned);
  ~YAudioPluginVST3Adapter() override;

  // FUnknown, shared by every interface.
  vst3::tresult queryInterface(const char* iid, void** object) override;
  std::uint32_t addRef() override;
  std::uint32_t release() override;

  // IPluginBase, reached from the component and the controller alike.
  vst3::tresult initialize(vst3::FUnknown* context) override;
  vst3::tresult terminate() override;

  // IComponent
  vst3::tresult getControllerClassId(char*) override { return vst3::kNotImplemented; }
  vst3::tresult setIoMode(std::int32_t) override { return vst3::kNotImplemented; }
  std::int32_t getBusCount(std::int32_t type, std::int32_t direction) override;
  vst3::tresult getBusInfo(std::int32_t type, std::int32_t direction, std::int32_t index, vst3::BusInfo* bus) override;
  vst3::tresult getRoutingInfo(vst3::RoutingInfo*, vst3::RoutingInfo*) override { return vst3::kNotImplemented; }
  vst3::tresult activateBus(std::int32_t type, std::int32_t direction, std::int32_t index, vst3::TBool state) override;
  vst3::tresult setActive(vst3::TBool state) override;
  // The component's and the controller's state are one.
  vst3::tresult setState(vst3::IBStream* state) override;
  vst3::tresult getState(vst3::IBStream* state) override;

  // IAudioProcessor
  vst3::tresult setBusArrangements(vst3::SpeakerArrangement* inputs, std::int32_t numIns,
                                   vst3::SpeakerArrangement* outputs, std::int32_t numOuts) override;
  vst3::tresult getBusArrangement(std::int32_t direction, std::int32_t index,
                                  vst3::SpeakerArrangement* arrangement) override;
  vst3::tresult canProcessSampleSize(std::int32_t symbolicSampleSize) override;
  std::uint32_t getLatencySamples() override;
  vst3::tresult setupProcessing(vst3::ProcessSetup* setup) override;
  vst3::tresult setProcessing(vst3::TBool state) override;
  vst3::tresult process(vst3::ProcessData* data) override;
  std::uint32_t getTailSamples() override;

  // IEditController
  vst3::tresult setComponentState(vst3::IBStream*) override { return vst3::kNotImplemented; }
  std::int32_t getParameterCount() override { return parameters.GetCount(); }
  vst3::tresult getParameterInfo(std::int32_t index, vst3::ParameterInfo* info) override;
  vst3::tresult getParamStringByValue(vst3::ParamID id, vst3::ParamValue value, char16_t* text) override;
  vst3::tresult getParamValueByString(vst3::ParamID id, char16_t* text, vst3::ParamValue* value) override;
  vst3::ParamValue normalizedParamToPlain(vst3::ParamID, vst3::ParamValue value) override { return value; }
  vst3::ParamValue plainParamToNormalized(vst3::ParamID, vst3::ParamValue value) override { return value; }
  vst3::ParamValue getParamNormalized(vst3::ParamID id) override;
  vst3::tresult setParamNormalized(vst3::ParamID id, vst3::ParamValue value) override;
  vst3::tresult setComponentHandler(vst3::IComponentHandler* handler) override;
  vst3::IPlugView* createView(vst3::FIDString name) override;

  // IEditController2
  vst3::tresult setKnobMode(std::int32_t) override { return vst3::kResultOk; }
  vst3::tresult openHelp(vst3::TBool) override { return vst3::kResultFalse; }
  vst3::tresult openAboutBox(vst3::TBool) override { return vst3::kResultFalse; }

  // IMidiMapping
  vst3::tresult getMidiControllerAssignment(std::int32_t busIndex, std::int16_t channel, std::int16_t controller,
                                            vst3::ParamID* id) override;

  // IUnitInfo
  std::int32_t getUnitCount() override { return 1; }
  vst3::tresult getUnitInfo(std::int32_t unitIndex, vst3::UnitInfo* info) override;
  std::int32_t getProgramListCount() override { return 1; }
  vst3::tresult getProgramListInfo(std::int32_t listIndex, vst3::ProgramListInfo* info) override;
  vst3::tresult getProgramName(std::int32_t listId, std::int32_t programIndex, char16_t* name) override;
  vst3::tresult getProgramInfo(std::int32_t, std::int32_t, const char*, char16_t*) override {
    return vst3::kResultFalse;
  }
  vst3::tresult hasProgramPitchNames(std::int32_t listId, std::int32_t programIndex) override;
  vst3::tresult getProgramPitchName(std::int32_t listId, std::int32_t programIndex, std::int16_t pitch,
                                    char16_t* name) override;
  std::int32_t getSelectedUnit() override { return selectedUnit; }
  vst3::tresult selectUnit(std::int32_t unitId) override {
    selectedUnit = unitId;
    return vst3::kResultOk;
  }
  vst3::tresult getUnitByBus(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t*) override {
    return vst3::kResultFalse;
  }
  vst3::tresult setUnitProgramData(std::int32_t, std::int32_t, vst3::IBStream*) override { return vst3::kResultFalse; }

  // IInfoListener
  vst3::tresult setChannelContextInfos(vst3::IAttributeList* list) override;

  // YAudioPluginInterface
  // A middle press, or a right press as the right-click option wants it, on a control bound to a
  // host row opens the host's context menu for that parameter with the plug-in's items in it.
  void TouchAutomation(std::int32_t parameterIndex, YParameterTouch& touch) override;
  void BeginParameterEdit(std::int32_t index) override;
  void SendParameterValue(std::int32_t index, double value) override;
  std::uint32_t HostSetsOf(std::int32_t index) override { return hostKnownValues.SetsOf(index); }
  bool RefreshParameterValue(std::int32_t index, double value, std::uint32_t hostSets) override;
  void EndParameterEdit(std::int32_t index) override;
  bool HostKnowsValue(std::int32_t index, double value) override { return hostKnownValues.Knows(index, value); }
  void SendBypassAutomation(bool on) override;
  void GenerateMIDIEvent(std::int32_t offset, const std::uint8_t* message) override;
  void ReportLatency(std::int32_t latency) override;
  void UpdateParameterNames() override;
  bool ChangeEditorSize(std::int32_t width, std::int32_t height) override;
  // The interface's timer, then a latency restart that had to wait.
  void OnTimer() override;

  // The adapter's own sides, for the factory and the tests.
  vst3::IAudioProcessor* AsProcessor() { return this; }
  vst3::IComponentHandler* GetComponentHandler() const { return componentHandler.load(std::memory_order_acquire); }
  std::int32_t GetChannelColor() const { return channelColor; }
  std::int32_t GetQueuedMIDICount() { return midiOutput ? midiOutput->GetCount() : 0; }
  std::int32_t GetPendingValueCount() { return pendingValues.GetCount(); }
  bool IsActive() const { return active.load(std::memory_order_acquire); }
  bool IsProcessing() const { return processing.load(std::memory_order_acquire); }
  YEditor* GetView() const { return view; }

 protected:
  // The hand-overs to the plug-in base: a host row's change, a MIDI message, one block in the
  // base's bus-by-bus layout.
  virtual void SetRowFromHost(std::int32_t offset, std::int32_t row, double value);
  virtual void ScheduleMIDI(std::int32_t offset, const std::uint8_t* message);
  virtual void HandOverBlock(float** inputs, float** outputs, std::int32_t samples);

 private:
  // The value to the host, made known first; with a count of the host's sets, only while the host
  // made no set since (false when nothing was sent).
  bool SendToHost(std::int32_t index, double value, std::optional<std::uint32_t> unlessSetSince);
  // Empties and refills the audio bus lists from the plug-in's buses, every bus of a direction
  // with that direction's stored arrangement.
  void CreateBuses();
  void CreateParameters();
  YVST3BusList* FindBusList(std::int32_t type, std::int32_t direction);
  // One point of a host queue.
  void ApplyHostParameterChange(vst3::ParamID id, std::int32_t offset, double value, double previousPosition);
  void ReadTransport(const vst3::ProcessContext* context);
  void ScheduleHostEvents(vst3::IEventList* events, std::int32_t samples);
  void SendHostEvents(vst3::IEventList* events);
  // The MIDI controller channels the parameters cover: 1 for a plug-in with audio inputs, else 16.
  std::int32_t GetMIDIChannelCount() const;
  bool TakeActivationGuard();
  void ReleaseActivationGuard();
  void SetHandler(vst3::IComponentHandler* handler);
  void OpenHostParameterMenu(std::int32_t parameterIndex, YParameterTouch& touch);

  std::atomic<std::uint32_t> references{1};
  vst3::FUnknown* hostContext = nullptr;
  // The host's handler, with a reference of ours; the timer may read it on its own thread.
  std::atomic<vst3::IComponentHandler*> componentHandler{nullptr};
  vst3::SpeakerArrangement inputArrangement = vst3::kArrangementStereo;
  vst3::SpeakerArrangement outputArrangement = vst3::kArrangementStereo;
  YVST3BusList audioInputs;
  YVST3BusList audioOutputs;
  YVST3BusList eventInputs;
  YVST3BusList eventOutputs;
  YVST3ParameterList parameters;
  YVST3PendingValues pendingValues;
  // Both made with the plug-in only when it sends MIDI: the queue of generated events and the
  // audio thread's copy of them.
  std::unique_ptr<YEventRing<QueuedEvent>> midiOutput;
  std::unique_ptr<QueuedEvent[]> takenEvents;
  std::atomic<bool> processing{false};
  std::atomic<bool> active{false};
  // 0 while free; 1 while a new layout is set up or a latency restart runs.
  std::atomic<std::int32_t> activationGuard{0};
  // A latency change the host has not heard of yet, and the latency it knows.
  std::atomic<bool> latencyRestartPending{false};
  std::atomic<std::int32_t> hostLatency{0};
  // The values changed since the host read them (a new handler, a loaded state): the timer tells
  // it, once the host has processed a block.
  std::atomic<bool> valuesRestartPending{false};
  std::atomic<bool> blockProcessed{false};
  void RestartForValues();
  // Sends the latency restart when the guard is free and off the audio thread, else leaves it
  // for the timer.
  void RestartForLatency();
  std::int32_t channelColor = 0;
  std::int32_t selectedUnit = vst3::kRootUnitId;
  // The row count the parameters were registered for.
  std::int32_t registeredRows = 0;
  // The value the host holds of each registered row, told or its own.
  YHostKnownValues hostKnownValues;

  // The editor view the host holds (not counted: the host owns it) and the frame it was given;
  // GUI thread only.
  YEditor* view = nullptr;
  vst3::IPlugFrame* hostFrame = nullptr;
  // Set while a resize this adapter asked the host for runs; cleared while the host's own size
  // is applied, so the editor's size notice does not go back as a request.
  bool viewResizing = false;
  bool sizeReports = true;
  double contentScale = 1.0;
};
