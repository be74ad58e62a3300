#pragma once

#include <cstdint>
#include <memory>

#include "foundation/streams/YMemoryStream.h"
#include "host/common/YEventRing.h"
#include "platform/aax/AAXEffectParameters.h"
#include "plugin/base/YAudioPluginInterface.h"

class YAAXGUI;
class YAudioPlugin;
class YParameterBase;

// Connects one framework plug-in to an AAX host: the host reaches it as the instance's
// effect-parameters object, the plug-in reaches the host through the YAudioPluginInterface
// operations. Made by YAAXCreateInstance with the plug-in already created; owns the plug-in from
// then on. The host addresses parameters by text: "MasterBypassID" for the host's bypass and the
// decimal row index for each host row.
//
// Threads: parameter queries and chunks come from the host's other threads, Process from its
// audio thread, the GUI calls from its GUI thread.
class YAudioPluginAAXAdapter : public AAX_CEffectParameters, public YAudioPluginInterface {
 public:
  static constexpr const char* kBypassID = "MasterBypassID";
  // The adapter's own chunk, the plug-in's whole state.
  static constexpr AAX_CTypeID kChunkID = AAXFourCharacters('V', 't', 'r', 'l');
  // Algorithm context fields.
  enum Field : AAX_CFieldIndex {
    kAudioIn = 0,
    kSideChainIn = 1,
    kAudioOut = 2,
    kBufferLength = 3,
    kBypassPort = 4,
    kMIDIIn = 5,
    kMIDIOut = 6,
    kPrivateData = 7,
    kFieldCount = 8
  };
  // Ticks to the quarter note of the host's transport.
  static constexpr double kTicksPerQuarter = 960000.0;
  // Input pointers Process hands on per bus at most.
  static constexpr std::int32_t kMaximumBusChannels = 128;

  // Takes the plug-in out of owned when it binds it; a construction that fails before that leaves
  // it there, for the caller to delete.
  explicit YAudioPluginAAXAdapter(std::unique_ptr<YAudioPlugin>& owned);
  ~YAudioPluginAAXAdapter() override;

  // AAX_CEffectParameters
  AAX_Result EffectInit() override;
  AAX_Result NotificationReceived(AAX_CTypeID type, const void* data, std::uint32_t size) override;
  AAX_Result GetParameterName(AAX_CParamID identifier, AAX_IString* name) override;
  AAX_Result GetParameterNameOfLength(AAX_CParamID identifier, AAX_IString* name, std::int32_t length) override;
  AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID identifier, double* value) override;
  AAX_Result GetParameterStringFromValue(AAX_CParamID identifier, double value, AAX_IString* text,
                                         std::int32_t maximumLength) override;
  AAX_Result GetParameterNormalizedValue(AAX_CParamID identifier, double* value) override;
  AAX_Result SetParameterNormalizedValue(AAX_CParamID identifier, double value) override;
  AAX_Result SetParameterNormalizedRelative(AAX_CParamID identifier, double amount) override;
  AAX_Result UpdateParameterNormalizedValue(AAX_CParamID identifier, double value, AAX_EUpdateSource source) override;
  AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, std::uint32_t size) override;
  AAX_Result GetNumberOfChunks(std::int32_t* count) override;
  AAX_Result GetChunkIDFromIndex(std::int32_t index, AAX_CTypeID* chunkID) override;
  AAX_Result GetChunkSize(AAX_CTypeID chunkID, std::uint32_t* size) override;
  AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) override;
  AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) override;
  // Channel counts from the host's stem formats, then the latency report; the controller's answer.
  virtual AAX_Result PreparePlugin();

  // YAudioPluginInterface
  void TouchAutomation(std::int32_t parameterIndex, YParameterTouch& touch) override;
  void BeginParameterEdit(std::int32_t index) override;
  void SendParameterValue(std::int32_t index, double value) override;
  void EndParameterEdit(std::int32_t index) override;
  void SendBypassAutomation(bool on) override;
  void GenerateMIDIEvent(std::int32_t offset, const std::uint8_t* message) override;
  void ReportLatency(std::int32_t latency) override;
  bool ChangeEditorSize(std::int32_t width, std::int32_t height) override;

  // The host's algorithm: contexts of several instances, each with its adapter in field 7.
  static void YAAXProcessCallback(void* const instancesBegin[], const void* instancesEnd);
  // One block of one instance.
  static void Process(YAudioPluginAAXAdapter& adapter, void* const* context);

  // The track name or session path changed; nothing to do in this product.
  virtual void OnHostInfoChanged() {}

  // The GUI bound to this instance, not owned; YAAXGUI sets and clears it.
  YAAXGUI* gui = nullptr;

  bool IsConstructed() const { return constructed; }
  std::int32_t GetInputChannelCount() const { return inputChannelCount; }
  std::int32_t GetOutputChannelCount() const { return outputChannelCount; }
  const YString& GetSessionPath() const { return hostInformation.adapterTexts[0]; }

 protected:
  // The hand-over of one block to the plug-in base, in the base's bus-by-bus layout.
  virtual void ProcessAudio(float** inputs, float** outputs, std::int32_t frames);

 private:
  void Construct(std::unique_ptr<YAudioPlugin>& owned);
  void GetPlaybackInfo();
  void SendMIDIPackets(void* const* context);
  // The row an identifier names: -1 for the bypass, -2 for anything that is no row's plain decimal
  // number.
  static std::int32_t RowOf(AAX_CParamID identifier);
  // The row's name for hosts under a try-lock of the table; empty when busy or absent.
  YString GetRowName(std::int32_t row);
  double GetRowValue(std::int32_t row);
  void SetHostText(YString& stored, const void* data);

  // Declared in the reverse of the order in which the destructor releases them.
  YMemoryStream chunkBuffer;
  YEventRing<AAX_CMidiPacket> midiOutput;
  std::int32_t baseChunkCount = 0;
  std::int32_t inputChannelCount = 0;
  std::int32_t outputChannelCount = 0;
  bool constructed = false;
  // The audio thread's scratch for the drained packets, allocated once.
  std::unique_ptr<AAX_CMidiPacket[]> takenPackets;
};
