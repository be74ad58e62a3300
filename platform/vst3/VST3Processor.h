/*
 * Lays down the memory and call layout shared by host and audio processor. The host announces
 * block size, rate and sample format with setupProcessing, then passes one ProcessData per block
 * to process. That record only points at its buses, queues, event lists and transport, so the
 * pointed-to data has to stay alive for the length of the call. Structs keep plain fixed-width
 * members in a fixed order, and the assertions stop the build when a change shifts them.
 */
#pragma once

#include "platform/vst3/VST3Base.h"

// The audio processor: set-up, the block record with its buses, transport, parameter queues and
// event lists.
namespace vst3 {

enum ProcessMode : std::int32_t { kRealtime = 0, kPrefetch = 1, kOffline = 2 };
enum SampleSize : std::int32_t { kSample32 = 0, kSample64 = 1 };
// The largest value getTailSamples can return. Compare with it before doing arithmetic, since
// adding even 1 wraps to 0.
inline constexpr std::uint32_t kInfiniteTail = 0xFFFFFFFF;

struct ProcessSetup {
  std::int32_t processMode;
  std::int32_t symbolicSampleSize;
  std::int32_t maxSamplesPerBlock;
  double sampleRate;
};
// Three 4-byte fields end at 12, and the double's 8-byte alignment moves sampleRate to 16.
static_assert(sizeof(ProcessSetup) == 24 && offsetof(ProcessSetup, sampleRate) == 16);

struct AudioBusBuffers {
  std::int32_t numChannels;
  std::uint64_t silenceFlags;
  // Both members share the same pointer at offset 16. Which one may be read follows from
  // symbolicSampleSize: kSample32 goes with channelBuffers32, kSample64 with channelBuffers64.
  union {
    float** channelBuffers32;
    double** channelBuffers64;
  };
};
static_assert(sizeof(AudioBusBuffers) == 24 && offsetof(AudioBusBuffers, channelBuffers32) == 16);

struct Chord {
  std::uint8_t keyNote;
  std::uint8_t rootNote;
  std::int16_t chordMask;
};

struct FrameRate {
  std::uint32_t framesPerSecond;
  std::uint32_t flags;
};

struct ProcessContext {
  // Bits 1 to 3 tell what the transport is doing, while the Valid bits tell which fields below
  // hold a value. A playing transport with a known tempo has 2 + 1024 = 1026; without the 1024,
  // tempo must not be used.
  enum StateFlags : std::uint32_t {
    kPlaying = 1 << 1,
    kCycleActive = 1 << 2,
    kRecording = 1 << 3,
    kSystemTimeValid = 1 << 8,
    kProjectTimeMusicValid = 1 << 9,
    kTempoValid = 1 << 10,
    kBarPositionValid = 1 << 11,
    kCycleValid = 1 << 12,
    kTimeSigValid = 1 << 13,
    kSmpteValid = 1 << 14,
    kClockValid = 1 << 15,
    kContTimeValid = 1 << 17,
    kChordValid = 1 << 18,
  };
  std::uint32_t state;
  double sampleRate;
  std::int64_t projectTimeSamples;
  std::int64_t systemTime;
  std::int64_t continousTimeSamples;
  double projectTimeMusic;
  double barPositionMusic;
  double cycleStartMusic;
  double cycleEndMusic;
  double tempo;
  std::int32_t timeSigNumerator;
  std::int32_t timeSigDenominator;
  Chord chord;
  std::int32_t smpteOffsetSubframes;
  FrameRate frameRate;
  std::int32_t samplesToNextClock;
};
// The last field ends at 104 + 4 = 108, and the 8-byte alignment rounds the size up to 112.
static_assert(sizeof(ProcessContext) == 112 && alignof(ProcessContext) == 8);
static_assert(offsetof(ProcessContext, projectTimeMusic) == 40 && offsetof(ProcessContext, tempo) == 72);
static_assert(offsetof(ProcessContext, timeSigNumerator) == 80 && offsetof(ProcessContext, chord) == 88);
static_assert(offsetof(ProcessContext, frameRate) == 96 && offsetof(ProcessContext, samplesToNextClock) == 104);

struct NoteOnEvent {
  std::int16_t channel;
  std::int16_t pitch;
  float tuning;
  float velocity;
  std::int32_t length;
  std::int32_t noteId;
};
// The field order differs from NoteOnEvent: velocity sits at offset 4 here but at 8 there, and
// tuning comes last. Reading the wrong union member therefore mixes up the two values.
struct NoteOffEvent {
  std::int16_t channel;
  std::int16_t pitch;
  float velocity;
  std::int32_t noteId;
  float tuning;
};
struct DataEvent {
  enum DataTypes : std::uint32_t { kMidiSysEx = 0 };
  std::uint32_t size;
  std::uint32_t type;
  // Only the pointer travels in the event; the bytes stay with whoever made it and must outlive
  // its use.
  const std::uint8_t* bytes;
};
struct PolyPressureEvent {
  std::int16_t channel;
  std::int16_t pitch;
  float pressure;
  std::int32_t noteId;
};
struct LegacyMIDICCOutEvent {
  std::uint8_t controlNumber;
  std::int8_t channel;
  std::int8_t value;
  std::int8_t value2;
};
// The payload members the framework neither reads nor writes, for the union's size only.
struct NoteExpressionTextEvent {
  std::uint32_t typeId;
  std::int32_t noteId;
  std::uint32_t textLength;
  const char16* text;
};

// The controller numbers beyond the 128 MIDI controllers.
enum ControllerNumbers : std::int16_t {
  kAfterTouch = 128,
  kPitchBend = 129,
  // Shares the value 130 with the enumerator below: numbers 0 to 129 make 130 of them. The two
  // cannot both be case labels in one switch.
  kCountCtrlNumber = 130,
  kCtrlProgramChange = 130,
  kCtrlPolyPressure = 131,
};

struct Event {
  enum EventTypes : std::uint16_t {
    kNoteOnEvent = 0,
    kNoteOffEvent = 1,
    kDataEvent = 2,
    kPolyPressureEvent = 3,
    // The largest 16-bit value, which is why type has to stay unsigned.
    kLegacyMIDICCOutEvent = 65535,
  };
  std::int32_t busIndex;
  std::int32_t sampleOffset;
  double ppqPosition;
  std::uint16_t flags;
  std::uint16_t type;
  // type decides which member is valid. The pointers inside align the union to 8, so it starts at
  // 24, four bytes after type ends.
  union {
    NoteOnEvent noteOn;
    NoteOffEvent noteOff;
    DataEvent data;
    PolyPressureEvent polyPressure;
    LegacyMIDICCOutEvent midiCCOut;
    NoteExpressionTextEvent noteExpressionText;
  };
};
static_assert(sizeof(Event) == 48 && alignof(Event) == 8);
static_assert(offsetof(Event, flags) == 16 && offsetof(Event, type) == 18 && offsetof(Event, noteOn) == 24);
static_assert(sizeof(NoteOnEvent) == 20 && sizeof(NoteOffEvent) == 16 && sizeof(DataEvent) == 16);
static_assert(sizeof(PolyPressureEvent) == 12 && sizeof(LegacyMIDICCOutEvent) == 4);

// The changes of one parameter within a block, as points made of a sample offset and a value.
class IParamValueQueue : public FUnknown {
 public:
  virtual ParamID getParameterId() = 0;
  virtual std::int32_t getPointCount() = 0;
  // Offset and value come back through the pointers, and the result tells whether they were
  // written.
  virtual tresult getPoint(std::int32_t index, std::int32_t* sampleOffset, ParamValue* value) = 0;
  virtual tresult addPoint(std::int32_t sampleOffset, ParamValue value, std::int32_t* index) = 0;

 protected:
  ~IParamValueQueue() = default;
};

class IParameterChanges : public FUnknown {
 public:
  virtual std::int32_t getParameterCount() = 0;
  virtual IParamValueQueue* getParameterData(std::int32_t index) = 0;
  // The id goes in by pointer, and the new queue's position comes back through index. The caller
  // then adds points to the returned queue.
  virtual IParamValueQueue* addParameterData(const ParamID* id, std::int32_t* index) = 0;

 protected:
  ~IParameterChanges() = default;
};

class IEventList : public FUnknown {
 public:
  virtual std::int32_t getEventCount() = 0;
  virtual tresult getEvent(std::int32_t index, Event* event) = 0;
  virtual tresult addEvent(Event* event) = 0;

 protected:
  ~IEventList() = default;
};

// Five 4-byte counts end at 20, so four bytes of padding precede inputs at 24. inputs and outputs
// are arrays of numInputs and numOutputs records, and numSamples is the length of this block, at
// most the maxSamplesPerBlock of the set-up.
struct ProcessData {
  std::int32_t processMode;
  std::int32_t symbolicSampleSize;
  std::int32_t numSamples;
  std::int32_t numInputs;
  std::int32_t numOutputs;
  AudioBusBuffers* inputs;
  AudioBusBuffers* outputs;
  IParameterChanges* inputParameterChanges;
  IParameterChanges* outputParameterChanges;
  IEventList* inputEvents;
  IEventList* outputEvents;
  ProcessContext* processContext;
};
static_assert(sizeof(ProcessData) == 80 && offsetof(ProcessData, inputs) == 24);
static_assert(offsetof(ProcessData, inputEvents) == 56 && offsetof(ProcessData, processContext) == 72);

// Arrangements and set-up are settled while processing is off; setProcessing then brackets the run
// of process calls. As with the other interfaces, the method order is part of the binary contract.
class IAudioProcessor : public FUnknown {
 public:
  virtual tresult setBusArrangements(SpeakerArrangement* inputs, std::int32_t numIns, SpeakerArrangement* outputs,
                                     std::int32_t numOuts) = 0;
  virtual tresult getBusArrangement(std::int32_t direction, std::int32_t index, SpeakerArrangement* arrangement) = 0;
  virtual tresult canProcessSampleSize(std::int32_t symbolicSampleSize) = 0;
  virtual std::uint32_t getLatencySamples() = 0;
  virtual tresult setupProcessing(ProcessSetup* setup) = 0;
  virtual tresult setProcessing(TBool state) = 0;
  virtual tresult process(ProcessData* data) = 0;
  virtual std::uint32_t getTailSamples() = 0;

 protected:
  ~IAudioProcessor() = default;
};

// Objects are asked for an interface by these 16 bytes, so a single changed digit makes the query
// fail at run time without a compile error.
inline constexpr InterfaceID kIAudioProcessorID = MakeID(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);
inline constexpr InterfaceID kIParameterChangesID = MakeID(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);
inline constexpr InterfaceID kIParamValueQueueID = MakeID(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);
inline constexpr InterfaceID kIEventListID = MakeID(0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44);

}  // namespace vst3
