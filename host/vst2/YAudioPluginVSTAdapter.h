#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "foundation/streams/YMemoryStream.h"
#include "foundation/text/YStringList.h"
#include "host/common/YHostKnownValues.h"
#include "host/vst2/YVSTEffect.h"
#include "host/vst2/YVSTMIDIQueue.h"
#include "plugin/base/YAudioPluginInterface.h"

class YAudioPlugin;
class YParameterBase;
class YPluginEditorRoot;

// Connects one framework plug-in to a VST 2.4 host: the host reaches it through the effect record
// of YVSTEffect, the plug-in reaches the host through the YAudioPluginInterface operations. Made by
// YVST2DispatchCreateInstance with the plug-in already created; owns the plug-in from then on and
// is deleted by the host's close opcode.
//
// Threads: the host's GUI thread for queries, chunks and the editor; its audio thread for
// processReplacing and, usually, processEvents. The two MIDI queues hand events between them.
class YAudioPluginVSTAdapter : public YVSTEffect, public YAudioPluginInterface {
 public:
  // Largest block passed on as the plug-in's block maximum.
  static constexpr std::int32_t kMaximumBlockSize = 8192;

  class YEditor;

  // Takes the plug-in out of owned when it binds it; a construction that fails before that leaves
  // it there, for the caller to delete.
  YAudioPluginVSTAdapter(vst2::HostCallback audioMaster, std::unique_ptr<YAudioPlugin>& owned, std::int32_t uniqueID);
  ~YAudioPluginVSTAdapter() override;

  // YVSTEffect
  void resume() override;
  void setSampleRate(float rate) override;
  void setBlockSize(std::int32_t size) override;
  void processReplacing(float** inputs, float** outputs, std::int32_t frames) override;
  void setParameter(std::int32_t index, float value) override;
  float getParameter(std::int32_t index) override;
  void setProgram(std::int32_t) override {}
  void getProgramName(char* text) override;
  void getParameterLabel(std::int32_t index, char* text) override;
  void getParameterDisplay(std::int32_t index, char* text) override;
  void getParameterName(std::int32_t index, char* text) override;
  bool canParameterBeAutomated(std::int32_t index) override;
  std::int32_t getChunk(void** data, bool isPreset) override;
  std::int32_t setChunk(void* data, std::int32_t size, bool isPreset) override;
  bool getInputProperties(std::int32_t index, vst2::PinProperties* properties) override;
  bool getOutputProperties(std::int32_t index, vst2::PinProperties* properties) override;
  bool setSpeakerArrangement(vst2::SpeakerArrangement* input, vst2::SpeakerArrangement* output) override;
  std::int32_t getAutomationState() override;
  std::int32_t processEvents(vst2::Events* events) override;
  bool getEffectName(char* text) override;
  bool getVendorString(char* text) override;
  bool getProductString(char* text) override;
  std::int32_t getVendorVersion() override { return 65536; }
  std::int32_t canDo(const char* text) override;
  std::int32_t getMidiKeyName(std::int32_t channel, vst2::MidiKeyName* keyName) override;
  // Forwards to processReplacing; nothing in the framework calls it.
  virtual void processReplacingForward(float** inputs, float** outputs, std::int32_t frames) {
    processReplacing(inputs, outputs, frames);
  }

  // YAudioPluginInterface
  void BeginParameterEdit(std::int32_t index) override { beginEdit(index); }
  void SendParameterValue(std::int32_t index, double value) override;
  std::uint32_t HostSetsOf(std::int32_t index) override { return hostKnownValues.SetsOf(index); }
  bool RefreshParameterValue(std::int32_t index, double value, std::uint32_t hostSets) override;
  void EndParameterEdit(std::int32_t index) override { endEdit(index); }
  bool HostKnowsValue(std::int32_t index, double value) override { return hostKnownValues.Knows(index, value); }
  void SendBypassAutomation(bool) override {}
  void GenerateMIDIEvent(std::int32_t offset, const std::uint8_t* message) override;
  void ReportLatency(std::int32_t latency) override;
  void UpdateParameterNames() override;
  void NotifyPresetChanged() override;
  bool ChangeEditorSize(std::int32_t width, std::int32_t height) override;

  std::int32_t GetHostInputCount() const { return hostInputCount; }
  std::int32_t GetHostOutputCount() const { return hostOutputCount; }
  bool LayoutMatches() const { return layoutMatches; }
  bool IsOfflinePermitted() const { return offlinePermitted; }
  const YStringList& GetInputChannelNames() const { return inputNames; }
  const YStringList& GetOutputChannelNames() const { return outputNames; }
  YEditor* GetEditorObject() const { return editorObject; }
  // The editor's idle calls run the interface's timer on the host's GUI thread, where hosts want
  // their callbacks, from the first of them until the editor closes; meanwhile the framework's
  // timer thread leaves this adapter alone.
  void OnHostIdle();
  void EndHostIdle();

 protected:
  // The hand-over of one block to the plug-in base, in the base's bus-by-bus layout.
  virtual void ProcessAudio(float** inputs, float** outputs, std::int32_t frames);

 private:
  // The value to the host, made known first; with a count of the host's sets, only while the host
  // made no set since (false when nothing was sent).
  bool SendToHost(std::int32_t index, double value, std::optional<std::uint32_t> unlessSetSince);
  void Construct(std::unique_ptr<YAudioPlugin>& owned, std::int32_t uniqueID);
  // Offline when the host says so and may; a change re-prepares the channels (SetOfflineFromBlock).
  bool IsOfflineNow(bool blockLocksHeld);
  // The host's time info, its musical fields asked for only when musical (a host may charge for them).
  void ReadTransport(bool offline, bool musical);
  void ScheduleHostEvents(std::int32_t frames);
  void SendHostEvents();
  bool GetPinProperties(std::int32_t index, vst2::PinProperties* properties, std::int32_t busCount,
                        const YStringList& names);

  // Declared in the reverse of the order in which the destructor releases them.
  YMemoryStream chunkStream;
  // Made with the plug-in only when it sends MIDI.
  std::unique_ptr<YVSTMIDIQueue> midiOutput;
  YVSTMIDIInputQueue midiInput;
  YStringList inputNames;
  YStringList outputNames;

  YEditor* editorObject = nullptr;
  std::int32_t hostInputCount = 0;
  std::int32_t hostOutputCount = 0;
  bool layoutMatches = true;
  bool offlinePermitted = true;
  bool idleDriven = false;
  std::uint32_t lastIdleTick = 0;
  // The audio thread's scratch for a plug-in that sends MIDI, allocated once: the output records
  // moved out of their queue and the event list that carries them to the host (the input's records
  // go from their queue to the plug-in one by one).
  std::unique_ptr<vst2::MidiEvent[]> takenEvents;
  std::unique_ptr<std::uint8_t[]> hostEventList;
  // The value the host holds of each row, told or its own.
  YHostKnownValues hostKnownValues;
};
