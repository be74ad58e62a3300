#pragma once

#include <cstddef>
#include <cstdint>

// The records that travel through the VST 2.4 dispatcher and host callback: events, time
// information, pins, speaker arrangements, the editor rectangle and MIDI key names. Our own
// definitions of the x86-64 Linux layouts.
namespace vst2 {

enum EventType : std::int32_t { kMidiType = 1, kSysExType = 6 };

// The header every event starts with; the rest depends on the type.
struct Event {
  std::int32_t type;
  std::int32_t byteSize;
  std::int32_t deltaFrames;
  std::int32_t flags;
  char data[16];
};
static_assert(sizeof(Event) == 32);

struct MidiEvent {
  std::int32_t type;
  std::int32_t byteSize;
  std::int32_t deltaFrames;
  std::int32_t flags;
  std::int32_t noteLength;
  std::int32_t noteOffset;
  std::uint8_t midiData[4];
  std::int8_t detune;
  std::uint8_t noteOffVelocity;
  std::uint8_t reserved1;
  std::uint8_t reserved2;
};
static_assert(sizeof(MidiEvent) == 32 && offsetof(MidiEvent, midiData) == 24 && offsetof(MidiEvent, detune) == 28);

// The list header; numEvents pointers follow it (declared with two, as the hosts allocate more).
struct Events {
  std::int32_t numEvents;
  std::intptr_t reserved;
  Event* events[2];
};
static_assert(offsetof(Events, reserved) == 8 && offsetof(Events, events) == 16);
constexpr std::size_t kEventsHeaderSize = offsetof(Events, events);

struct TimeInfo {
  double samplePos;
  double sampleRate;
  double nanoSeconds;
  double ppqPos;
  double tempo;
  double barStartPos;
  double cycleStartPos;
  double cycleEndPos;
  std::int32_t timeSigNumerator;
  std::int32_t timeSigDenominator;
  std::int32_t smpteOffset;
  std::int32_t smpteFrameRate;
  std::int32_t samplesToNextClock;
  std::int32_t flags;
};
static_assert(sizeof(TimeInfo) == 88 && offsetof(TimeInfo, timeSigNumerator) == 64 && offsetof(TimeInfo, flags) == 84);

enum TimeInfoFlags : std::int32_t {
  kTransportChanged = 1 << 0,
  kTransportPlaying = 1 << 1,
  kTransportCycleActive = 1 << 2,
  kAutomationWriting = 1 << 6,
  kAutomationReading = 1 << 7,
  kPpqPosValid = 1 << 9,
  kTempoValid = 1 << 10,
  kBarsValid = 1 << 11,
  kCyclePosValid = 1 << 12,
  kTimeSigValid = 1 << 13,
};

struct PinProperties {
  char label[64];
  std::int32_t flags;
  std::int32_t arrangementType;
  char shortLabel[8];
  char future[48];
};
static_assert(sizeof(PinProperties) == 128 && offsetof(PinProperties, flags) == 64 &&
              offsetof(PinProperties, shortLabel) == 72);

enum PinFlags : std::int32_t { kPinIsActive = 1, kPinIsStereo = 2, kPinUseSpeaker = 4 };

enum SpeakerArrangementType : std::int32_t {
  kArrangementUserDefined = -2,
  kArrangementMono = 0,
  kArrangementStereo = 1,
  kArrangement80Music = 25,
};

struct SpeakerProperties {
  float azimuth;
  float elevation;
  float radius;
  float reserved;
  char name[64];
  std::int32_t type;
  char future[28];
};
static_assert(sizeof(SpeakerProperties) == 112);

// Declared with eight speakers; a host with more channels allocates a longer record.
struct SpeakerArrangement {
  std::int32_t type;
  std::int32_t numChannels;
  SpeakerProperties speakers[8];
};
static_assert(sizeof(SpeakerArrangement) == 904 && offsetof(SpeakerArrangement, speakers) == 8);

// Unlike most rectangles: top, left, bottom, right.
struct Rect {
  std::int16_t top;
  std::int16_t left;
  std::int16_t bottom;
  std::int16_t right;
};
static_assert(sizeof(Rect) == 8);

struct MidiKeyName {
  std::int32_t thisProgramIndex;
  std::int32_t thisKeyNumber;
  char keyName[64];
  std::int32_t reserved;
  std::int32_t flags;
};
static_assert(sizeof(MidiKeyName) == 80 && offsetof(MidiKeyName, keyName) == 8 && offsetof(MidiKeyName, flags) == 76);

// What the key opcodes carry: the character in index, the virtual key in value, the modifiers in opt.
struct KeyCode {
  std::int32_t character;
  std::uint8_t virtualKey;
  std::uint8_t modifiers;
};

enum VirtualKey : std::uint8_t {
  kKeyBack = 1,
  kKeyTab = 2,
  kKeyClear = 3,
  kKeyReturn = 4,
  kKeyPause = 5,
  kKeyEscape = 6,
  kKeySpace = 7,
  kKeyNext = 8,
  kKeyEnd = 9,
  kKeyHome = 10,
  kKeyLeft = 11,
  kKeyUp = 12,
  kKeyRight = 13,
  kKeyDown = 14,
  kKeyPageUp = 15,
  kKeyPageDown = 16,
  kKeySelect = 17,
  kKeyPrint = 18,
  kKeyEnter = 19,
  kKeySnapshot = 20,
  kKeyInsert = 21,
  kKeyDelete = 22,
  kKeyHelp = 23,
};

}  // namespace vst2
