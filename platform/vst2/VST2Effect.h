#pragma once

#include <cstddef>
#include <cstdint>

// The VST 2.4 effect record and the two call tables around it (host to plug-in, plug-in to host),
// as the x86-64 Linux ABI lays them out. Our own definitions; the record is allocated by the
// plug-in and stays valid until the host's close call.
namespace vst2 {

struct Effect;

// Both directions use the same signature; the effect may be null in calls made before the plug-in
// has handed out its record.
using Dispatcher = std::intptr_t (*)(Effect* effect, std::int32_t opcode, std::int32_t index, std::intptr_t value,
                                     void* ptr, float opt);
using HostCallback = Dispatcher;
using ProcessFloat = void (*)(Effect* effect, float** inputs, float** outputs, std::int32_t frames);
using ProcessDouble = void (*)(Effect* effect, double** inputs, double** outputs, std::int32_t frames);
using SetParameterEntry = void (*)(Effect* effect, std::int32_t index, float value);
using GetParameterEntry = float (*)(Effect* effect, std::int32_t index);

struct Effect {
  std::int32_t magic;
  Dispatcher dispatcher;
  // The accumulating form of early versions; hosts of 2.4 call processReplacing.
  ProcessFloat process;
  SetParameterEntry setParameter;
  GetParameterEntry getParameter;
  std::int32_t numPrograms;
  std::int32_t numParams;
  std::int32_t numInputs;
  std::int32_t numOutputs;
  std::int32_t flags;
  std::intptr_t hostReserved1;
  std::intptr_t hostReserved2;
  std::int32_t initialDelay;
  std::int32_t realQualities;
  std::int32_t offQualities;
  float ioRatio;
  void* object;
  void* user;
  std::int32_t uniqueID;
  std::int32_t version;
  ProcessFloat processReplacing;
  ProcessDouble processDoubleReplacing;
  char future[56];
};
static_assert(sizeof(Effect) == 192 && alignof(Effect) == 8);
static_assert(offsetof(Effect, dispatcher) == 8 && offsetof(Effect, numPrograms) == 40);
static_assert(offsetof(Effect, flags) == 56 && offsetof(Effect, initialDelay) == 80);
static_assert(offsetof(Effect, object) == 96 && offsetof(Effect, uniqueID) == 112);
static_assert(offsetof(Effect, processReplacing) == 120 && offsetof(Effect, future) == 136);

// Four characters, the first in the most significant byte.
constexpr std::int32_t FourCharacters(char a, char b, char c, char d) {
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 24) |
                                   (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 16) |
                                   (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 8) |
                                   static_cast<std::uint32_t>(static_cast<unsigned char>(d)));
}

constexpr std::int32_t kEffectMagic = FourCharacters('V', 's', 't', 'P');
constexpr std::int32_t kVersion = 2400;

enum EffectFlags : std::int32_t {
  kHasEditor = 1 << 0,
  kCanReplacing = 1 << 4,
  kProgramChunks = 1 << 5,
  kIsSynth = 1 << 8,
  kCanDoubleReplacing = 1 << 12,
};

// Host to plug-in, through the effect's dispatcher.
enum PluginOpcode : std::int32_t {
  kOpen = 0,
  kClose = 1,
  kSetProgram = 2,
  kGetProgram = 3,
  kSetProgramName = 4,
  kGetProgramName = 5,
  kGetParamLabel = 6,
  kGetParamDisplay = 7,
  kGetParamName = 8,
  kSetSampleRate = 10,
  kSetBlockSize = 11,
  kMainsChanged = 12,
  kEditGetRect = 13,
  kEditOpen = 14,
  kEditClose = 15,
  kEditIdle = 19,
  kGetChunk = 23,
  kSetChunk = 24,
  kProcessEvents = 25,
  kCanBeAutomated = 26,
  kString2Parameter = 27,
  kGetProgramNameIndexed = 29,
  kGetInputProperties = 33,
  kGetOutputProperties = 34,
  kGetPlugCategory = 35,
  kSetSpeakerArrangement = 42,
  kSetBypass = 44,
  kGetEffectName = 45,
  kGetVendorString = 47,
  kGetProductString = 48,
  kGetVendorVersion = 49,
  kVendorSpecific = 50,
  kCanDo = 51,
  kGetTailSize = 52,
  kIdle = 53,
  kGetParameterProperties = 56,
  kGetVstVersion = 58,
  kEditKeyDown = 59,
  kEditKeyUp = 60,
  kSetEditKnobMode = 61,
  kGetMidiKeyName = 66,
  kBeginSetProgram = 67,
  kEndSetProgram = 68,
  kGetSpeakerArrangement = 69,
  kStartProcess = 71,
  kStopProcess = 72,
  kSetProcessPrecision = 77,
  kGetNumMidiInputChannels = 78,
  kGetNumMidiOutputChannels = 79,
};

// Plug-in to host, through the host callback.
enum HostOpcode : std::int32_t {
  kHostAutomate = 0,
  kHostVersion = 1,
  kHostWantMidi = 6,
  kHostGetTime = 7,
  kHostProcessEvents = 8,
  kHostIOChanged = 13,
  kHostSizeWindow = 15,
  kHostGetCurrentProcessLevel = 23,
  kHostGetAutomationState = 24,
  kHostGetProductString = 33,
  kHostUpdateDisplay = 42,
  kHostBeginEdit = 43,
  kHostEndEdit = 44,
};

enum ProcessLevel : std::int32_t { kLevelUnknown = 0, kLevelUser = 1, kLevelRealtime = 2, kLevelPrefetch = 3, kLevelOffline = 4 };
enum AutomationState : std::int32_t { kAutomationUnsupported = 0, kAutomationReadWrite = 4 };
enum PlugCategory : std::int32_t { kCategoryUnknown = 0, kCategoryEffect = 1, kCategorySynth = 2 };

// Text room the host gives, terminator included.
constexpr std::int32_t kProgramNameLength = 24;
constexpr std::int32_t kParameterTextLength = 8;
constexpr std::int32_t kEffectNameLength = 32;
constexpr std::int32_t kVendorStringLength = 64;
constexpr std::int32_t kProductStringLength = 64;
constexpr std::int32_t kLabelLength = 64;
constexpr std::int32_t kKeyNameLength = 64;

}  // namespace vst2
