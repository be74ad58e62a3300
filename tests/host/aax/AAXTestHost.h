/*
 * Plays the host for the adapter: fakes that answer from public fields, and recorders that keep
 * each request for later checks. A test sets the fields, drives the adapter through AAXInstance
 * and then reads the vectors. AAXInstance joins the controller, automation and transport fakes to
 * one RecordingAAXAdapter, and its context array points at its own length and private data, so a
 * change to those members is seen by the next process call. RecordingCollection stands apart and
 * covers registration, with nested classes that own what they hand out.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/aax/YAudioPluginAAXAdapter.h"
#include "platform/aax/AAXDescription.h"
#include "platform/aax/AAXHost.h"
#include "host/vst2/VSTTestHost.h"

// The host's side of the AAX tests: fakes of its objects that answer as the test sets them and
// record what the adapter asks.

class FakeController final : public AAX_IController {
 public:
  AAX_Result GetSampleRate(float* value) const override {
    *value = rate;
    return AAX_SUCCESS;
  }
  AAX_Result GetInputStemFormat(AAX_EStemFormat* format) const override {
    *format = input;
    return AAX_SUCCESS;
  }
  AAX_Result GetOutputStemFormat(AAX_EStemFormat* format) const override {
    *format = output;
    return AAX_SUCCESS;
  }
  AAX_Result SetSignalLatency(std::int32_t samples) override {
    // Keeps every report in order, so a test can look at the last one or at the whole sequence.
    latencies.push_back(samples);
    return AAX_SUCCESS;
  }

  float rate = 48000.0f;
  // Input and output start out with the same format; a test changes one of them to describe an
  // instance whose sides differ.
  AAX_EStemFormat input = 0x00010002u;
  AAX_EStemFormat output = 0x00010002u;
  std::vector<std::int32_t> latencies;
};

// Gestures become lines such as "touch 2", which lets one comparison check both the order and the
// identifiers.
class FakeAutomation final : public AAX_IAutomationDelegate {
 public:
  AAX_Result TouchParameter(AAX_CParamID identifier) override {
    log.push_back(std::string("touch ") + identifier);
    return AAX_SUCCESS;
  }
  AAX_Result ReleaseParameter(AAX_CParamID identifier) override {
    log.push_back(std::string("release ") + identifier);
    return AAX_SUCCESS;
  }
  std::vector<std::string> log;
};

class FakeTransport final : public AAX_ITransport {
 public:
  AAX_Result GetCurrentNativeSampleLocation(std::int64_t* location) const override {
    *location = sampleLocation;
    // The location is written even when the result is set to an error, so a caller that ignores
    // the result would pick up the value.
    return sampleLocationResult;
  }
  AAX_Result GetCurrentTempo(double* value) const override {
    *value = tempo;
    return AAX_SUCCESS;
  }
  AAX_Result GetCurrentTickPosition(std::int64_t* value) const override {
    *value = ticks;
    return AAX_SUCCESS;
  }
  AAX_Result GetCurrentMeter(std::int32_t* n, std::int32_t* d) const override {
    *n = numerator;
    *d = denominator;
    return AAX_SUCCESS;
  }
  AAX_Result GetCurrentLoopPosition(bool* on, std::int64_t* start, std::int64_t* end) const override {
    *on = looping;
    *start = loopStart;
    *end = loopEnd;
    return AAX_SUCCESS;
  }
  AAX_Result IsTransportPlaying(bool* on) const override {
    *on = playing;
    return AAX_SUCCESS;
  }

  std::int64_t sampleLocation = 0;
  // The one transport answer whose result a test can change; the other getters here report
  // success.
  AAX_Result sampleLocationResult = AAX_SUCCESS;
  double tempo = 120.0;
  std::int64_t ticks = 0;
  std::int32_t numerator = 4;
  std::int32_t denominator = 4;
  bool looping = false;
  std::int64_t loopStart = 0;
  std::int64_t loopEnd = 0;
  bool playing = false;
};

class FakeMIDINode final : public AAX_IMIDINode {
 public:
  // Points the stream at the incoming packets afresh on each call. Changing the vector afterwards
  // may move its storage, so the buffer must be fetched again. With no packets the size is 0 and
  // the pointer may be null.
  AAX_CMidiStream* GetNodeBuffer() override {
    stream.mBuffer = incoming.data();
    stream.mBufferSize = static_cast<std::uint32_t>(incoming.size());
    return &stream;
  }
  AAX_Result PostMIDIPacket(AAX_CMidiPacket* packet) override {
    // Stores a copy, so the caller may reuse its packet after the call.
    posted.push_back(*packet);
    return AAX_SUCCESS;
  }
  std::vector<AAX_CMidiPacket> incoming;
  std::vector<AAX_CMidiPacket> posted;
  AAX_CMidiStream stream;
};

class FakeViewContainer final : public AAX_IViewContainer {
 public:
  std::int32_t GetType() override { return type; }
  void* GetPtr() override { return window; }
  AAX_Result GetModifiers(std::uint32_t* value) override {
    *value = modifiers;
    return AAX_SUCCESS;
  }
  AAX_Result SetViewSize(AAX_Point& size) override {
    // Height comes first in the line, then width, both cut to whole numbers: 300.5 high and 400
    // wide gives "size 300 400".
    log.push_back("size " + std::to_string(static_cast<int>(size.vert)) + " " + std::to_string(static_cast<int>(size.horz)));
    return AAX_SUCCESS;
  }
  AAX_Result HandleParameterMouseDown(AAX_CParamID identifier, std::uint32_t value) override {
    // The modifiers follow the identifier as a decimal number, for example "down 0 4".
    log.push_back(std::string("down ") + identifier + " " + std::to_string(value));
    return AAX_SUCCESS;
  }
  AAX_Result HandleParameterMouseUp(AAX_CParamID identifier, std::uint32_t value) override {
    log.push_back(std::string("up ") + identifier + " " + std::to_string(value));
    return AAX_SUCCESS;
  }

  std::int32_t type = AAX_eViewContainer_Type_HWND;
  // A number made into a pointer: good for comparing, but there is no window behind it to call or
  // read.
  void* window = reinterpret_cast<void*>(std::uintptr_t{0x1234});
  std::uint32_t modifiers = 0;
  std::vector<std::string> log;
};

// An adapter whose hand-over to the plug-in base is recorded.
class RecordingAAXAdapter final : public YAudioPluginAAXAdapter {
 public:
  using YAudioPluginAAXAdapter::YAudioPluginAAXAdapter;

  // One call of ProcessAudio as it came in.
  struct Block {
    // Addresses of the caller's channels. The samples are not copied, so they can be read only
    // while the caller's buffers last, and they show later changes.
    std::vector<float*> inputs;
    std::int32_t frames;
    YTransportRecord transport;
  };
  // Counts the call and does not pass it on to the base class.
  void OnHostInfoChanged() override { ++hostInfoChanges; }

  std::vector<Block> blocks;
  int hostInfoChanges = 0;

 protected:
  void ProcessAudio(float** inputs, float** outputs, std::int32_t frames) override;
};

// One instance as a host runs it: the host's objects, the adapter over a plug-in it owns and
// one algorithm context with the adapter in its private data.
struct AAXInstance {
  // Initialises the adapter unless told not to.
  explicit AAXInstance(YAudioPlugin* plugin, bool initialize = true);
  ~AAXInstance();
  // The pointer table as the process callback sees it, for tests that read the fields directly.
  void* const* Context() { return fields; }
  void Process(std::int32_t frames);

  FakeController controller;
  FakeAutomation automation;
  FakeTransport transport;
  // Deleted by the destructor. It stays a raw pointer to the recording type so tests can reach
  // blocks and hostInfoChanges.
  RecordingAAXAdapter* adapter = nullptr;
  // Not owned here; usable as long as the adapter lives.
  YAudioPlugin* plugin = nullptr;
  // The context holds the address of this member, so Process changes the block size by assigning
  // to it.
  std::int32_t length = 0;
  // Receives the adapter's address through ResetFieldData. Eight bytes are enough for a 64-bit
  // pointer.
  std::uint8_t privateData[8] = {};
  // Starts as null pointers; the constructor fills in the buffer length and the private data, and
  // a test that needs audio or other fields sets them itself.
  void* fields[YAudioPluginAAXAdapter::kFieldCount] = {};
};

// A registration that records every description call as a line of text.
class RecordingCollection final : public AAX_ICollection {
 public:
  class Properties final : public AAX_IPropertyMap {
   public:
    // Takes the component's log by reference, so the map must not outlive its component.
    explicit Properties(std::vector<std::string>& log) : log(log) {}
    AAX_Result AddProperty(AAX_EProperty property, std::int32_t value) override;
    // The same pairs as in the log, but as numbers, for tests that look up one property.
    std::vector<std::pair<AAX_EProperty, std::int32_t>> values;

   private:
    std::vector<std::string>& log;
  };
  class Component final : public AAX_IComponentDescriptor {
   public:
    AAX_Result AddAudioIn(AAX_CFieldIndex field) override { return Note("audio in " + std::to_string(field)); }
    AAX_Result AddSideChainIn(AAX_CFieldIndex field) override { return Note("side chain " + std::to_string(field)); }
    AAX_Result AddAudioOut(AAX_CFieldIndex field) override { return Note("audio out " + std::to_string(field)); }
    AAX_Result AddAuxOutputStem(AAX_CFieldIndex field, AAX_EStemFormat format, const char* name) override;
    AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) override { return Note("length " + std::to_string(field)); }
    AAX_Result AddDataInPort(AAX_CFieldIndex field, std::uint32_t size, std::int32_t type) override;
    AAX_Result AddPrivateData(AAX_CFieldIndex field, std::int32_t size, std::int32_t options) override;
    AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name, std::uint32_t mask) override;
    AAX_IPropertyMap* NewPropertyMap() override;
    AAX_Result AddProcessProc_Native(AAX_CProcessProc process, AAX_IPropertyMap*, void*, void*) override;

    // Declared before properties, so the map that refers to this log is destroyed first.
    std::vector<std::string> log;
    std::unique_ptr<Properties> properties;
    // The registered callback, null until AddProcessProc_Native is called; a test can compare or
    // call it.
    AAX_CProcessProc process = nullptr;

   private:
    // The common end of the Add calls: one line such as "audio in 3", then success.
    AAX_Result Note(const std::string& line) {
      log.push_back(line);
      return AAX_SUCCESS;
    }
  };
  class Effect final : public AAX_IEffectDescriptor {
   public:
    AAX_IComponentDescriptor* NewComponentDescriptor() override;
    AAX_Result AddComponent(AAX_IComponentDescriptor* component) override;
    AAX_Result AddName(const char* name) override;
    AAX_Result AddProcPtr(void* procedure, AAX_CProcPtrID identifier) override;

    // Each component handed out, whether or not it was added later; this list owns them.
    std::vector<std::unique_ptr<Component>> made;
    // Non-owning pointers to those passed to AddComponent, in that order.
    std::vector<Component*> components;
    std::vector<std::string> log;
    // Indexed by the procedure identifier; an entry stays null if nothing was registered for it.
    void* procedures[2] = {};
  };

  AAX_IEffectDescriptor* NewDescriptor() override;
  AAX_Result AddEffect(const char* identifier, AAX_IEffectDescriptor* effect) override;
  AAX_Result SetManufacturerName(const char* name) override;
  AAX_Result AddPackageName(const char* name) override;
  AAX_Result SetPackageVersion(std::uint32_t version) override;

  // Set to true to see how a registration copes with getting no descriptor.
  bool refuse = false;
  std::unique_ptr<Effect> effect;
  // Holds the collection's own lines; effects and components keep separate logs, so order across
  // the levels is not recorded.
  std::vector<std::string> log;
};
